#pragma once

class QDataStream;

// Page-number settings of a document. They are stored and restored with the
// document; nothing draws page numbers from them.
class TPageNumAttr
{
public:
    TPageNumAttr() = default;
    TPageNumAttr(bool insert, int position, int startCount)
        : bInsert(insert), position(position), startCount(startCount) {}

    bool getbInsert() const { return bInsert; }
    void setBInsert(bool on) { bInsert = on; }
    int getPosition() const { return position; }
    void setPosition(int value) { position = value; }
    int getStartCount() const { return startCount; }
    void setStartCount(int value) { startCount = value; }

    void SaveToStream(QDataStream *stream);
    // Answers false when the stream ran out or is damaged.
    bool LoadFormStream(QDataStream *stream, float version);

private:
    bool bInsert = false;
    int position = 1;
    int startCount = 0;
};
