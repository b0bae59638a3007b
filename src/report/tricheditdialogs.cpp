/*
 * Builds the modal dialogs of the rich-text editor: paragraph, table size, table properties,
 * picture size and symbol. Each one builds a QDialog on the stack, fills a form, and adds the
 * shared Aceptar/Cancelar box. It runs exec and reads the widgets only when the dialog was
 * accepted; otherwise it returns nullopt, or an empty string for the symbol. Widgets are made
 * without parents and taken over by the layouts installed on the dialog, so they live as long as
 * the dialog.
 */
#include "tricheditdialogs.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

namespace veltaro {

namespace {

// accepted and rejected map onto accept and reject, so exec's result alone tells the caller which
// button closed the dialog.
QDialogButtonBox *okCancel(QDialog &dlg)
{
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dlg);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Aceptar"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Cancelar"));
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dlg, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dlg, &QDialog::reject);
    return buttons;
}

QDoubleSpinBox *points(qreal value, qreal min = 0, qreal max = 500)
{
    auto *s = new QDoubleSpinBox;
    s->setRange(min, max);
    s->setDecimals(1);
    s->setSuffix(QStringLiteral(" pt"));
    // The value is set after the range, so an out-of-range value is clamped: with the default 0 to
    // 500, a value of 600 shows as 500.
    s->setValue(value);
    return s;
}

QComboBox *alignmentCombo(Qt::Alignment current, bool justify)
{
    auto *c = new QComboBox;
    c->addItem(QStringLiteral("Izquierda"), int(Qt::AlignLeft));
    c->addItem(QStringLiteral("Centro"), int(Qt::AlignHCenter));
    c->addItem(QStringLiteral("Derecha"), int(Qt::AlignRight));
    if (justify)
        c->addItem(QStringLiteral("Justificado"), int(Qt::AlignJustify));
    // Only the horizontal bits are compared, so AlignRight|AlignVCenter selects Derecha. A value
    // with no item, such as justify when justify is false, gives -1 and falls back to Izquierda.
    const int at = c->findData(int(current & Qt::AlignHorizontal_Mask));
    c->setCurrentIndex(std::max(0, at));
    return c;
}

// A button that shows a colour and lets the user choose another.
class ColorButton : public QPushButton
{
public:
    ColorButton(const QColor &colour, bool allowNone) : m_colour(colour), m_allowNone(allowNone)
    {
        connect(this, &QPushButton::clicked, this, [this] {
            // An invalid colour stands for none, so the picker then starts from white. A cancelled
            // picker returns an invalid colour, which leaves the current one unchanged.
            const QColor c = QColorDialog::getColor(m_colour.isValid() ? m_colour : QColor(Qt::white), this);
            if (c.isValid())
                setColour(c);
        });
        setColour(colour);
    }
    void setColour(const QColor &c)
    {
        m_colour = c;
        // An invalid colour shows as "Ninguno" with a transparent swatch.
        setText(c.isValid() ? c.name() : QStringLiteral("Ninguno"));
        QPixmap pm(16, 16);
        pm.fill(c.isValid() ? c : QColor(Qt::transparent));
        setIcon(QIcon(pm));
    }
    QColor colour() const { return m_colour; }
    bool allowNone() const { return m_allowNone; }

private:
    QColor m_colour;
    bool m_allowNone;
};

} // namespace

std::optional<ParagraphSettings> askParagraphSettings(QWidget *parent, const ParagraphSettings &current)
{
    QDialog dlg(parent);
    dlg.setWindowTitle(QStringLiteral("Párrafo"));
    auto *form = new QFormLayout;
    QComboBox *alignment = alignmentCombo(current.alignment, true);
    QDoubleSpinBox *left = points(current.leftIndent), *right = points(current.rightIndent);
    // The first-line indent alone may go negative, down to -200, for a hanging first line.
    QDoubleSpinBox *first = points(current.firstLineIndent, -200, 500);
    QDoubleSpinBox *before = points(current.spaceBefore), *after = points(current.spaceAfter);
    auto *spacing = new QComboBox;
    spacing->addItem(QStringLiteral("Sencillo"), 100);
    spacing->addItem(QStringLiteral("1,5 líneas"), 150);
    spacing->addItem(QStringLiteral("Doble"), 200);
    // Spacing is kept as a percentage. A stored value with no item, such as 120, selects Sencillo.
    spacing->setCurrentIndex(std::max(0, spacing->findData(current.lineSpacing)));
    form->addRow(QStringLiteral("&Alineación:"), alignment);
    form->addRow(QStringLiteral("Sangría &izquierda:"), left);
    form->addRow(QStringLiteral("Sangría &derecha:"), right);
    form->addRow(QStringLiteral("&Primera línea:"), first);
    form->addRow(QStringLiteral("Espacio &anterior:"), before);
    form->addRow(QStringLiteral("Espacio &posterior:"), after);
    form->addRow(QStringLiteral("&Interlineado:"), spacing);
    auto *lay = new QVBoxLayout(&dlg);
    lay->addLayout(form);
    lay->addWidget(okCancel(dlg));
    if (dlg.exec() != QDialog::Accepted)
        return std::nullopt;
    ParagraphSettings s;
    s.alignment = Qt::Alignment(alignment->currentData().toInt());
    s.leftIndent = left->value();
    s.rightIndent = right->value();
    s.firstLineIndent = first->value();
    s.spaceBefore = before->value();
    s.spaceAfter = after->value();
    s.lineSpacing = spacing->currentData().toInt();
    return s;
}

std::optional<std::pair<int, int>> askTableSize(QWidget *parent)
{
    QDialog dlg(parent);
    dlg.setWindowTitle(QStringLiteral("Insertar tabla"));
    auto *rows = new QSpinBox, *cols = new QSpinBox;
    // Rows run from 1 to 500 and columns from 1 to 50, both starting at 3.
    rows->setRange(1, 500);
    rows->setValue(3);
    cols->setRange(1, 50);
    cols->setValue(3);
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Número de &filas:"), rows);
    form->addRow(QStringLiteral("Número de &columnas:"), cols);
    auto *lay = new QVBoxLayout(&dlg);
    lay->addLayout(form);
    lay->addWidget(okCancel(dlg));
    if (dlg.exec() != QDialog::Accepted)
        return std::nullopt;
    return std::pair(rows->value(), cols->value());
}

std::optional<TableSettings> askTableSettings(QWidget *parent, const TableSettings &current)
{
    QDialog dlg(parent);
    dlg.setWindowTitle(QStringLiteral("Propiedades de la tabla"));
    QDoubleSpinBox *border = points(current.border, 0, 20), *padding = points(current.padding, 0, 50);
    QDoubleSpinBox *spacing = points(current.spacing, 0, 50);
    auto *borderColor = new ColorButton(current.borderColor, false);
    auto *background = new ColorButton(current.background, true);
    auto *noBackground = new QPushButton(QStringLiteral("Sin fondo"));
    // "Sin fondo" sets an invalid colour, which comes back in background as no background.
    QObject::connect(noBackground, &QPushButton::clicked, background, [background] { background->setColour(QColor()); });
    auto *width = new QSpinBox;
    width->setRange(0, 100);
    width->setSuffix(QStringLiteral(" %"));
    // A width of 0 shows as "Automático", so widthPercent 0 is the automatic width.
    width->setSpecialValueText(QStringLiteral("Automático"));
    width->setValue(current.widthPercent);
    QComboBox *alignment = alignmentCombo(current.alignment, false);
    auto *backgroundRow = new QHBoxLayout;
    backgroundRow->addWidget(background, 1);
    backgroundRow->addWidget(noBackground);
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("&Borde:"), border);
    form->addRow(QStringLiteral("C&olor del borde:"), borderColor);
    form->addRow(QStringLiteral("&Margen de las celdas:"), padding);
    form->addRow(QStringLiteral("&Separación entre celdas:"), spacing);
    form->addRow(QStringLiteral("&Ancho:"), width);
    form->addRow(QStringLiteral("A&lineación:"), alignment);
    form->addRow(QStringLiteral("&Fondo:"), backgroundRow);
    auto *lay = new QVBoxLayout(&dlg);
    lay->addLayout(form);
    lay->addWidget(okCancel(dlg));
    if (dlg.exec() != QDialog::Accepted)
        return std::nullopt;
    TableSettings s;
    s.border = border->value();
    s.borderColor = borderColor->colour();
    s.padding = padding->value();
    s.spacing = spacing->value();
    s.widthPercent = width->value();
    s.alignment = Qt::Alignment(alignment->currentData().toInt());
    s.background = background->colour();
    return s;
}

std::optional<QSizeF> askPictureSize(QWidget *parent, const QSizeF &current, const QSizeF &natural)
{
    QDialog dlg(parent);
    dlg.setWindowTitle(QStringLiteral("Tamaño de la imagen"));
    auto *w = new QSpinBox, *h = new QSpinBox;
    for (QSpinBox *s : {w, h}) {
        s->setRange(8, 4000);
        s->setSuffix(QStringLiteral(" px"));
    }
    w->setValue(qRound(current.width()));
    h->setValue(qRound(current.height()));
    auto *keep = new QCheckBox(QStringLiteral("&Mantener las proporciones"));
    keep->setChecked(true);
    // The ratio comes from the current size, not the natural one; a zero height gives 1. For
    // 400×300 the ratio is about 1.333, so typing width 200 sets height 150.
    const qreal ratio = current.height() > 0 ? current.width() / current.height() : 1;
    // syncing keeps each spin box's update from echoing back into the other, which would round the
    // first value again.
    bool syncing = false;
    QObject::connect(w, &QSpinBox::valueChanged, h, [&](int v) {
        if (syncing || !keep->isChecked())
            return;
        syncing = true;
        h->setValue(qRound(v / ratio));
        syncing = false;
    });
    QObject::connect(h, &QSpinBox::valueChanged, w, [&](int v) {
        if (syncing || !keep->isChecked())
            return;
        syncing = true;
        w->setValue(qRound(v * ratio));
        syncing = false;
    });
    auto *original = new QPushButton(QStringLiteral("Tamaño &original"));
    // Both values are set under syncing, so the natural size is kept as is rather than bent to the
    // current ratio; values are still clamped to 8 to 4000.
    QObject::connect(original, &QPushButton::clicked, &dlg, [&] {
        syncing = true;
        w->setValue(qRound(natural.width()));
        h->setValue(qRound(natural.height()));
        syncing = false;
    });
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("&Ancho:"), w);
    form->addRow(QStringLiteral("A&lto:"), h);
    form->addRow(QString(), keep);
    form->addRow(QString(), original);
    auto *lay = new QVBoxLayout(&dlg);
    lay->addLayout(form);
    lay->addWidget(okCancel(dlg));
    if (dlg.exec() != QDialog::Accepted)
        return std::nullopt;
    return QSizeF(w->value(), h->value());
}

QString askSymbol(QWidget *parent)
{
    struct Range
    {
        const char *caption;
        char32_t first;
        char32_t last;
    };
    // Each group is an inclusive range of code points.
    static const Range ranges[] = {
        {"Latín-1", 0x00A1, 0x00FF},
        {"Latín extendido", 0x0100, 0x017F},
        {"Griego", 0x0391, 0x03C9},
        {"Puntuación", 0x2010, 0x2044},
        {"Monedas", 0x20A0, 0x20BF},
        {"Letras y números", 0x2100, 0x218B},
        {"Flechas", 0x2190, 0x21FF},
        {"Matemáticas", 0x2200, 0x22FF},
        {"Formas geométricas", 0x25A0, 0x25FF},
        {"Símbolos varios", 0x2600, 0x26FF},
    };
    QDialog dlg(parent);
    dlg.setWindowTitle(QStringLiteral("Insertar símbolo"));
    auto *range = new QComboBox;
    for (const Range &r : ranges)
        range->addItem(QString::fromUtf8(r.caption));
    auto *grid = new QTableWidget(0, 16);
    grid->horizontalHeader()->hide();
    grid->verticalHeader()->hide();
    grid->horizontalHeader()->setDefaultSectionSize(28);
    grid->verticalHeader()->setDefaultSectionSize(28);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setMinimumSize(16 * 28 + 24, 8 * 28);
    QFont big = grid->font();
    big.setPointSize(13);
    auto fill = [&](int index) {
        const Range &r = ranges[index];
        // Rows round up: 0x00A1 to 0x00FF holds 95 symbols, giving 6 rows of 16 with one empty
        // cell at the end.
        const int count = int(r.last - r.first + 1);
        grid->clearContents();
        grid->setRowCount((count + 15) / 16);
        for (int i = 0; i < count; ++i) {
            const char32_t code = r.first + char32_t(i);
            auto *item = new QTableWidgetItem(QString::fromUcs4(&code, 1));
            item->setTextAlignment(Qt::AlignCenter);
            item->setFont(big);
            grid->setItem(i / 16, i % 16, item);
        }
        // The first cell is selected, so Insertar returns a symbol even without a click.
        grid->setCurrentCell(0, 0);
    };
    QObject::connect(range, &QComboBox::currentIndexChanged, grid, fill);
    fill(0);
    QObject::connect(grid, &QTableWidget::cellDoubleClicked, &dlg, [&](int row, int col) {
        // Only a filled cell accepts, so the empty cells of the last row do nothing.
        if (grid->item(row, col))
            dlg.accept();
    });
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("&Grupo:"), range);
    auto *lay = new QVBoxLayout(&dlg);
    lay->addLayout(form);
    lay->addWidget(grid, 1);
    QDialogButtonBox *buttons = okCancel(dlg);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("&Insertar"));
    lay->addWidget(buttons);
    // A cancel, or no current item, gives an empty string.
    if (dlg.exec() != QDialog::Accepted || !grid->currentItem())
        return {};
    return grid->currentItem()->text();
}

} // namespace veltaro
