#include "ttextstyles.h"

#include "rendereditems.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>

namespace veltaro {

TTextStyles::TTextStyles(QTextDocument &doc) : QObject(&doc), m_doc(doc)
{
    setObjectName(QStringLiteral("TTextStyles"));
}

TTextStyles &TTextStyles::of(QTextDocument &doc)
{
    if (auto *existing = doc.findChild<TTextStyles *>(QStringLiteral("TTextStyles"), Qt::FindDirectChildrenOnly))
        return *existing;
    return *new TTextStyles(doc);
}

QTextCharFormat TTextStyles::setStyle(const QString &name, QTextCharFormat format)
{
    format.setProperty(StyleNameProperty, name);
    auto it = m_styles.find(name);
    if (it == m_styles.end()) {
        m_styles.insert(name, format);
        return format;
    }
    if (*it != format) {
        *it = format;
        restyle(name, format);
    }
    return format;
}

std::optional<QTextCharFormat> TTextStyles::style(const QString &name) const
{
    auto it = m_styles.find(name);
    if (it == m_styles.end())
        return std::nullopt;
    return *it;
}

void TTextStyles::restyle(const QString &name, const QTextCharFormat &format)
{
    // The ranges are collected first: changing a format merges fragments under the walk.
    QList<std::pair<int, int>> ranges;
    QList<int> emptyBlocks;
    for (QTextBlock b = m_doc.begin(); b.isValid(); b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            if (f.charFormat().property(StyleNameProperty).toString() == name)
                ranges << std::pair(f.position(), f.length());
        }
        // An empty cell keeps the style in its block's character format.
        if (b.charFormat().property(StyleNameProperty).toString() == name)
            emptyBlocks << b.position();
    }
    QTextCursor cursor(&m_doc);
    cursor.beginEditBlock();
    for (const auto &[pos, len] : ranges) {
        cursor.setPosition(pos);
        cursor.setPosition(pos + len, QTextCursor::KeepAnchor);
        cursor.setCharFormat(format);
    }
    for (int pos : emptyBlocks) {
        cursor.setPosition(pos);
        // The first line of a table cell takes its character format from the cell's own format,
        // which also holds the cell's span and background: only the style's attributes change.
        if (QTextTable *table = cursor.currentTable()) {
            QTextTableCell cell = table->cellAt(pos);
            if (cell.firstPosition() == pos) {
                QTextTableCellFormat cf = cell.format().toTableCellFormat();
                cf.merge(format);
                cell.setFormat(cf);
                continue;
            }
        }
        cursor.setBlockCharFormat(format);
    }
    cursor.endEditBlock();
}

} // namespace veltaro
