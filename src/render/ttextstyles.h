#pragma once

#include <QMap>
#include <QObject>
#include <QStringList>
#include <QTextCharFormat>

#include <optional>

class QTextDocument;

namespace veltaro {

// The named text styles of one rich-text document. Text written in a style carries its name
// (StyleNameProperty), so changing a style changes all the text that carries it, wherever it
// stands: the styles of a table id ("Tabla7", "TablaMain7", "TablaSubmain7") follow the table's
// fonts each time the table is rendered again. The list lives with the document (as its child).
class TTextStyles : public QObject
{
    Q_OBJECT

public:
    // The styles of the document, created empty on first use.
    static TTextStyles &of(QTextDocument &doc);

    // Sets the style (the format gets the style's name) and returns the format to write with.
    // When the style existed with other attributes, the text carrying it takes the new ones.
    QTextCharFormat setStyle(const QString &name, QTextCharFormat format);
    std::optional<QTextCharFormat> style(const QString &name) const;
    QStringList names() const { return m_styles.keys(); }
    // Forgets every style (the document was emptied).
    void clear() { m_styles.clear(); }

private:
    explicit TTextStyles(QTextDocument &doc);
    void restyle(const QString &name, const QTextCharFormat &format);

    QTextDocument &m_doc;
    QMap<QString, QTextCharFormat> m_styles;
};

} // namespace veltaro
