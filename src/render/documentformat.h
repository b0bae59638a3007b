#pragma once

#include <QByteArray>
#include <QString>

class QImage;
class QTextCursor;
class QTextDocument;
class QTextDocumentFragment;

namespace veltaro {

// Veltaro's stored rich-text documents: the chapter texts (Capítulo.TextoRVF) and the page
// header and footer (Empresa.Encabezado, Pie).
//
// A stored document is a binary value that begins with an eight-byte signature and the format
// version, followed by tagged sections: the distinct text, paragraph, list, table and frame
// formats (every property, the names of linked tables and charts and the charts' pictures
// included), the lists, the pictures with their original bytes, the named text styles, a few
// document settings, and the body as a tree of paragraphs, tables (with merged cells) and
// frames. Unknown sections and unknown kinds of property values are skipped, so a later
// release can add to version 1 without breaking this reader.
//
// A value that begins with "<" is UTF-8 HTML (the template's and the sample plan's texts). In
// HTML a linked item is written as a picture: <img src="veltaro:Tabla7"> for the income
// statement, <img src="veltaro:Grafico7" width="500" height="300"> for its chart; they become
// linked items that the next refresh renders.
//
// Reading never trusts the value: every length and count is checked against what is left,
// sizes are kept within sane limits, and a value that cannot be read gives an empty document
// and a message instead of a crash. Pictures come only from inside the value: a picture named
// by a file or web address is shown empty and never fetched.

struct DocumentReadResult
{
    enum class Status {
        Ok,       // the value was read (an empty value is an empty document)
        Damaged,  // not a document Veltaro can read: the document is empty
        TooNew,   // written by a later release in a format this one does not know: empty
    };
    Status status = Status::Ok;
    // The reason, in Spanish, for the user; empty when the value was read.
    QString message;

    bool ok() const { return status == Status::Ok; }
};

// The version this release writes.
inline constexpr quint16 DocumentFormatVersion = 1;

// True when the value is in Veltaro's binary document format (any version).
bool isStoredDocument(const QByteArray &stored);

// Replaces the document's content with the stored value: empty gives an empty document, HTML is
// read as HTML, anything else must be the binary format. On failure the document is empty and
// the result says why. The document is prepared for Veltaro content (prepareDocument) and its
// undo history is cleared.
DocumentReadResult readDocument(const QByteArray &stored, QTextDocument &doc);

// The whole document in the binary format.
QByteArray writeDocument(const QTextDocument &doc);

// Makes a document ready for Veltaro content (charts can be drawn). Harmless to repeat.
void prepareDocument(QTextDocument &doc);

// Adds a picture to the document and returns the name that an image format refers to it by.
// The encoded bytes (PNG, JPEG, …) are what is stored; the image is what is drawn. The same
// bytes added twice give the same name.
QString addDocumentImage(QTextDocument &doc, const QByteArray &encoded, const QImage &image);

// A selection of a document in the binary format (for the clipboard), with its pictures and
// named text styles; and the same inserted at a cursor. False when the bytes cannot be read
// (nothing is inserted).
QByteArray writeFragment(const QTextDocument &source, const QTextDocumentFragment &fragment);
bool insertStoredFragment(QTextCursor &cursor, const QByteArray &stored);

} // namespace veltaro
