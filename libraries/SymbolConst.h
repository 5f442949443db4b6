#pragma once

#include <QString>

// The built-in symbol tables: for each category a block of (font family,
// character) pairs. Both tables share one layout; they differ only in what the
// decorative, basic-shape and arrow blocks hold.
struct SymbolTableData
{
    int chemistryCount = 0;
    QString chemistryFont[38];
    QString chemistryChar[38];
    int algebraCount = 0;
    QString algebraFont[79];
    QString algebraChar[79];
    int pinyinCount = 0;
    QString pinyinFont[19];
    QString pinyinChar[19];
    int decorativeCount = 0;
    QString decorativeFont[24];
    QString decorativeChar[24];
    int baseShapeCount = 0;
    QString baseShapeFont[77];
    QString baseShapeChar[77];
    int arrowCount = 0;
    QString arrowFont[101];
    QString arrowChar[101];
    int starCount = 0;
    QString starFont[98];
    QString starChar[98];
    int engLetterCount = 0;
    QString engLetterFont[52];
    QString engLetterChar[52];
    int commonNumCount = 0;
    QString commonNumFont[19];
    QString commonNumChar[19];
    int officeSuppliesCount = 0;
    QString officeSuppliesFont[27];
    QString officeSuppliesChar[27];
    int commodityCount = 0;
    QString commodityFont[34];
    QString commodityChar[34];
    int weatherCount = 0;
    QString weatherFont[22];
    QString weatherChar[22];
    int electronicCount = 0;
    QString electronicFont[73];
    QString electronicChar[73];

protected:
    SymbolTableData() = default;
    void fillShared();
};

class SymbolConstLinux : public SymbolTableData
{
public:
    SymbolConstLinux();
    static SymbolConstLinux *GetInstance();
    static SymbolConstLinux *instance;
};

class SymbolConstMac : public SymbolTableData
{
public:
    SymbolConstMac();
    static SymbolConstMac *GetInstance();
    static SymbolConstMac *instance;
};

// The font asked for when a family of the tables is drawn without a particular
// code (see symbolDrawGlyph for a cell's own font and character).
QString symbolDrawFamily(const QString &tableFamily);
