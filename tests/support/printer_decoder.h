#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace tillora::testing {

// Reads a receipt job back into its commands. Only the commands the app sends are known:
// anything else (printer text included) ends the reading with an error, so a job that passes
// holds pictures and numbers only.
struct EscPosCommand {
    enum class Kind { Init, AlignLeft, DrawerPulse, Raster, Feed, CutPartial };
    Kind kind = Kind::Init;
    int a = 0, b = 0, c = 0;    // pulse: pin, on, off; feed: lines
    int bytesPerRow = 0, rows = 0; // raster
    QByteArray data;            // raster rows
};

struct EscPosJob {
    QList<EscPosCommand> commands;
    QString error; // empty when every byte was understood

    QList<EscPosCommand::Kind> kinds() const;
    // The raster commands stacked into one picture: width in bytes, rows, data.
    int rasterBytesPerRow() const;
    int rasterRows() const;
    QByteArray rasterData() const;
};

EscPosJob decodeEscPos(const QByteArray &bytes);

// Reads a label job back: its text lines (the bitmap data left out) and its one bitmap.
struct TsplJob {
    QStringList lines; // "BITMAP x,y,w,h,mode" stands for the bitmap command
    int bitmapBytesPerRow = 0;
    int bitmapRows = 0;
    QByteArray bitmapData; // as sent (a 0 bit prints a dot)
    QString error;
};

TsplJob decodeTspl(const QByteArray &bytes);

} // namespace tillora::testing
