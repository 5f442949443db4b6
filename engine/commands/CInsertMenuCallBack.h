#pragma once

#include "document/PictureReader.h"
#include "document/StoredPicture.h"
#include "engine/commands/CMenuBasicCallBack.h"

#include <QString>

class FigureContainer;
class Photograph;

// Puts new things on the board: pictures chosen in a file dialog, a blank
// page after the current one, the page background or its removal, and the
// properties of the selection.
class CInsertMenuCallBack : public CMenuBasicCallBack
{
public:
    void setPageList(TPageAttrList *pages) override { CMenuBasicCallBack::setPageList(pages); }

    void InsertPicture_CallBack();
    void InsertFlash_CallBack();
    void InsertVideo_CallBack();
    void BlankPage_CallBack();
    void InsertBackground_CallBack();
    void CancelBackground_CallBack();
    void ObjectAttribute_CallBack();
    // Entries of the old insert menu that have no effect.
    void PageNumber_CallBack() {}
    void InsertClipboard_CallBack() {}

    // The picture file at `path` as a page object at (0, 0): a still picture
    // (one frame) becomes a picture figure in a plain container. Null for a
    // file with several frames, which is an animated picture, and for a file
    // refused, with the reason in `status`.
    static FigureContainer *makePictureObject(const QString &path, PictureReader::Status *status);
    // A picture file as a still picture at (x, y), the first frame of an
    // animation included. A photograph past the pixel bound is reduced to
    // fit it rather than refused. Null when refused, the reason in `status`.
    static Photograph *importPhotograph(const QString &path, float x, float y, PictureReader::Status *status);
    // The picture file at `path` as importPhotograph takes it, read off the
    // board's thread while the board goes on painting and the teacher's
    // input waits. Null when refused, the reason in `status`.
    static StoredPicture readPicture(const QString &path, PictureReader::Status *status);

    // Frames of the picture file at `path` (0 when it is refused, with the
    // reason in `status`), counted by walking the file, never by decoding it.
    static int pictureFrames(const QString &path, PictureReader::Status *status);
    // Tells the teacher why the picture at `path` was not placed.
    static void showPictureRefused(const QString &path, PictureReader::Status status);

private:
    QString chooseFile(short kind);
    void insertObject(FigureContainer *container);
};
