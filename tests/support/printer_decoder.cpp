/*
 * Turns the bytes of a print job back into structures a test can compare. Both decoders walk the
 * job with an index that stands at the start of a command or line, and stop at the first thing
 * they do not accept, with a message in error; what was decoded before it stays in the result.
 * Picture data is skipped by its computed size rather than searched for an end, because it may
 * hold any byte value. The job's raster helpers then join the decoded bands.
 */
#include "printer_decoder.h"

namespace tillora::testing {

QList<EscPosCommand::Kind> EscPosJob::kinds() const
{
    QList<EscPosCommand::Kind> result;
    for (const auto &command : commands)
        result.append(command.kind);
    return result;
}

// The width of the first raster command, or 0 when there is none; later bands are not compared
// with it.
int EscPosJob::rasterBytesPerRow() const
{
    for (const auto &command : commands) {
        if (command.kind == EscPosCommand::Kind::Raster)
            return command.bytesPerRow;
    }
    return 0;
}

int EscPosJob::rasterRows() const
{
    int rows = 0;
    for (const auto &command : commands) {
        if (command.kind == EscPosCommand::Kind::Raster)
            rows += command.rows;
    }
    return rows;
}

// The joined bytes form one picture only when the bands have equal widths: bands of 24 and 10 rows
// at 48 bytes give 34 rows and 1632 bytes.
QByteArray EscPosJob::rasterData() const
{
    QByteArray data;
    for (const auto &command : commands) {
        if (command.kind == EscPosCommand::Kind::Raster)
            data += command.data;
    }
    return data;
}

EscPosJob decodeEscPos(const QByteArray &bytes)
{
    EscPosJob job;
    // Going through unsigned char keeps bytes from 0x80 up positive where char is signed;
    // otherwise they would spoil the lengths computed below.
    const auto at = [&](qsizetype i) { return int(static_cast<unsigned char>(bytes[i])); };
    qsizetype i = 0;
    const qsizetype n = bytes.size();
    while (i < n) {
        // i moves only after a command has been accepted, so the reported position is where the
        // failing command starts.
        const auto fail = [&](const char *what) {
            job.error = QStringLiteral("%1 at byte %2").arg(QLatin1String(what)).arg(i);
        };
        EscPosCommand command;
        // The kind keeps its default, Init. Each branch checks that its fixed bytes are present
        // before reading them, so a command cut off in these bytes ends as "unknown command".
        if (at(i) == 0x1B && i + 1 < n && at(i + 1) == 0x40) {
            i += 2;
        } else if (at(i) == 0x1B && i + 2 < n && at(i + 1) == 0x61) {
            if (at(i + 2) != 0) {
                fail("alignment other than left");
                return job;
            }
            command.kind = EscPosCommand::Kind::AlignLeft;
            i += 3;
        } else if (at(i) == 0x1B && i + 4 < n && at(i + 1) == 0x70) {
            command.kind = EscPosCommand::Kind::DrawerPulse;
            command.a = at(i + 2);
            command.b = at(i + 3);
            command.c = at(i + 4);
            i += 5;
        } else if (at(i) == 0x1B && i + 2 < n && at(i + 1) == 0x64) {
            command.kind = EscPosCommand::Kind::Feed;
            command.a = at(i + 2);
            i += 3;
        } else if (at(i) == 0x1D && i + 3 < n && at(i + 1) == 0x56 && at(i + 2) == 0x42) {
            command.kind = EscPosCommand::Kind::CutPartial;
            command.a = at(i + 3);
            i += 4;
        } else if (at(i) == 0x1D && i + 7 < n && at(i + 1) == 0x76 && at(i + 2) == 0x30 && at(i + 3) == 0) {
            command.kind = EscPosCommand::Kind::Raster;
            // Both sizes are sent low byte first: 0x2C 0x01 reads as 44 + 256 = 300.
            command.bytesPerRow = at(i + 4) | (at(i + 5) << 8);
            command.rows = at(i + 6) | (at(i + 7) << 8);
            // Widened before multiplying, since two 16-bit sizes can exceed the range of int.
            const qsizetype size = qsizetype(command.bytesPerRow) * command.rows;
            // The header takes 8 bytes: 2 bytes per row and 3 rows need 14 bytes from i, and a job
            // ending exactly there is accepted.
            if (i + 8 + size > n) {
                fail("raster data cut short");
                return job;
            }
            command.data = bytes.mid(i + 8, size);
            i += 8 + size;
        } else {
            fail("unknown command");
            return job;
        }
        job.commands.append(command);
    }
    return job;
}

TsplJob decodeTspl(const QByteArray &bytes)
{
    TsplJob job;
    qsizetype i = 0;
    while (i < bytes.size()) {
        if (bytes.mid(i, 7) == "BITMAP ") {
            // The header is ASCII up to the sixth comma; the data follows it.
            qsizetype pos = i + 7;
            QList<int> fields;
            // Reads five numbers, each ended by a comma, and leaves pos on the first data byte.
            for (int f = 0; f < 5; ++f) {
                const qsizetype comma = bytes.indexOf(',', pos);
                if (comma < 0) {
                    job.error = QStringLiteral("bitmap header cut short");
                    return job;
                }
                bool ok = false;
                fields.append(bytes.mid(pos, comma - pos).toInt(&ok));
                if (!ok) {
                    job.error = QStringLiteral("bitmap header not numeric");
                    return job;
                }
                pos = comma + 1;
            }
            // A later bitmap replaces these values and the data, though each bitmap adds its own
            // line.
            job.bitmapBytesPerRow = fields[2];
            job.bitmapRows = fields[3];
            const qsizetype size = qsizetype(fields[2]) * fields[3];
            // After "BITMAP 0,0,2,3,1," come 6 data bytes and then CR LF; a wrong size in the
            // header usually shows here, as the line end is not where it is expected.
            if (pos + size + 2 > bytes.size() || bytes.mid(pos + size, 2) != "\r\n") {
                job.error = QStringLiteral("bitmap data cut short");
                return job;
            }
            job.bitmapData = bytes.mid(pos, size);
            job.lines.append(QStringLiteral("BITMAP %1,%2,%3,%4,%5")
                                 .arg(fields[0])
                                 .arg(fields[1])
                                 .arg(fields[2])
                                 .arg(fields[3])
                                 .arg(fields[4]));
            i = pos + size + 2;
            continue;
        }
        // An empty line is accepted and recorded as an empty string.
        const qsizetype end = bytes.indexOf("\r\n", i);
        if (end < 0) {
            job.error = QStringLiteral("line without CR LF");
            return job;
        }
        const QByteArray line = bytes.mid(i, end - i);
        for (char c : line) {
            // Control characters, tabs included, are refused along with everything above 0x7E.
            if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) > 0x7E) {
                job.error = QStringLiteral("not plain ASCII");
                return job;
            }
        }
        job.lines.append(QString::fromLatin1(line));
        i = end + 2;
    }
    return job;
}

} // namespace tillora::testing
