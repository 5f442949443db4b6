#pragma once

#include <QString>
#include <QTemporaryDir>

// A private application folder for one test: a fresh copy of the shipped data
// files (language texts, factory settings, library folders), so that tests
// never write beside the test binary. While it lives, LUMENTA_APPDIR points at
// it and the code under test reads and writes there.
class TestAppDir
{
public:
    TestAppDir();
    ~TestAppDir();

    bool isValid() const { return m_ok; }
    QString path() const { return m_dir.path(); }
    QString filePath(const QString &relative) const { return m_dir.filePath(relative); }

    // Where the build placed the shipped data (the real application folder).
    static QString shippedDataPath();
    // The source tree, for test fixtures kept beside the tests.
    static QString sourcePath(const QString &relative);

private:
    QTemporaryDir m_dir;
    QByteArray m_oldEnv;
    bool m_hadEnv = false;
    bool m_ok = false;
};
