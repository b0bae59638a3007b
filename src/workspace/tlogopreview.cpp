/*
 * Shows the company logo in a label and keeps it in step with the Empresa row. loadFromPlan reads
 * the stored blob through LoadPictureFromBlob into an ImagePicture. choose asks for a file and
 * passes it to loadFile, which decodes the bytes, writes them and their extension into Logotipo
 * and LogotipoExt, and shows the image. remove clears both fields. The unscaled image stays in
 * m_image, and showScaled fits a copy into the box on each resize, so enlarging the box shows the
 * full detail again.
 */
#include "tlogopreview.h"
#include "tdtm.h"
#include "windowhelpers.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPixmap>

namespace veltaro {

namespace {

// LoadPictureFromBlob's picture: the image read from the file it is given.
class ImagePicture : public IPicture
{
public:
    QImage image;
    void clear() override { image = QImage(); }
    // Reading with auto-transform applies the orientation stored in the file; the load fails
    // whenever decoding gives a null image.
    bool loadFromFile(const QString &path) override
    {
        QImageReader reader(path);
        reader.setAutoTransform(true);
        image = reader.read();
        return !image.isNull();
    }
};

// The extension stored with the picture: the file's own when it is one of the kinds offered,
// else the one of the format the picture really is in (a PNG named "logo" becomes ".png").
QString storedExtension(const QString &path, const QByteArray &format)
{
    static const QStringList offered = {QStringLiteral("bmp"), QStringLiteral("jpg"), QStringLiteral("jpeg"),
                                        QStringLiteral("gif"), QStringLiteral("ico"), QStringLiteral("png")};
    const QString suffix = QFileInfo(path).suffix().toLower();
    // The suffix is lower-cased, so "foto.JPEG" is stored as ".jpeg".
    if (offered.contains(suffix))
        return QLatin1Char('.') + suffix;
    const QString f = QString::fromLatin1(format).toLower();
    // Otherwise the decoder's format name is used: "jpeg" becomes ".jpg" and others are cut to
    // four letters, so "png" gives ".png".
    return QLatin1Char('.') + (f == QLatin1String("jpeg") ? QStringLiteral("jpg") : f.left(4));
}

} // namespace

TLogoPreview::TLogoPreview(QWidget *parent) : QLabel(emptyCaption(), parent)
{
    setObjectName(QStringLiteral("LogoPreview"));
    setAlignment(Qt::AlignCenter);
    setFrameShape(QFrame::StyledPanel);
    setFrameShadow(QFrame::Sunken);
    setMinimumSize(160, 90);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setWordWrap(true);
}

QString TLogoPreview::fileFilter()
{
    return QStringLiteral("Todos los tipos de imagen (*.bmp *.jpg *.jpeg *.gif *.ico *.png);;Bitmaps (*.bmp);;"
                          "Imágenes JPEG (*.jpg *.jpeg);;Imágenes GIF (*.gif);;Iconos (*.ico);;Imágenes PNG (*.png)");
}

void TLogoPreview::setPicture(const QImage &image)
{
    m_image = image;
    // A null image counts as no picture: the empty caption comes back.
    if (image.isNull()) {
        clearPicture();
        return;
    }
    setText(QString());
    showScaled();
}

void TLogoPreview::clearPicture()
{
    m_image = QImage();
    setPixmap(QPixmap());
    setText(emptyCaption());
}

void TLogoPreview::showScaled()
{
    if (m_image.isNull())
        return;
    // The room is 8 pixels smaller than the contents in each direction. Only larger images are
    // scaled down, keeping their proportions: 400×200 in a 200×120 room becomes 200×100.
    // expandedTo keeps the target at least 1×1 in a tiny box.
    const QSize room = contentsRect().size() - QSize(8, 8);
    QImage shown = m_image;
    if (shown.width() > room.width() || shown.height() > room.height())
        shown = shown.scaled(room.expandedTo(QSize(1, 1)), Qt::KeepAspectRatio, Qt::SmoothTransformation);
    setPixmap(QPixmap::fromImage(shown));
}

void TLogoPreview::resizeEvent(QResizeEvent *event)
{
    QLabel::resizeEvent(event);
    // Rescales from the kept original on every resize, never from the last scaled copy.
    showScaled();
}

void TLogoPreview::loadFromPlan(Tdtm &dtm)
{
    PlanTable &e = *dtm.tblEmpresa;
    ImagePicture picture;
    if (dtm.LoadPictureFromBlob(e.field(QStringLiteral("Logotipo")), e.field(QStringLiteral("LogotipoExt")).asString(), picture))
        setPicture(picture.image);
    else
        clearPicture();
}

bool TLogoPreview::choose(Tdtm &dtm, TUserMessages &messages)
{
    // A test's askFile, when set, replaces the open-file dialog; an empty path means cancelled.
    const QString path = askFile ? askFile()
                                 : AskOpenFileName(window(), QStringLiteral("Seleccionar logotipo"), QString(), fileFilter());
    if (path.isEmpty())
        return false;
    return loadFile(path, dtm, messages);
}

bool TLogoPreview::loadFile(const QString &path, Tdtm &dtm, TUserMessages &messages)
{
    QFile file(path);
    QByteArray bytes;
    // A file that cannot be opened leaves the bytes empty and is reported below like any
    // unreadable picture.
    if (file.open(QIODevice::ReadOnly))
        bytes = file.readAll();
    // Decoding works from the same bytes that get stored, so what is stored is exactly what was
    // checked.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    const QByteArray format = reader.format();
    const QImage image = reader.read();
    if (bytes.isEmpty() || image.isNull()) {
        messages.WarnBox(QStringLiteral("No se ha podido leer la imagen"),
                         QStringLiteral("«%1» no es una imagen que el programa pueda leer (BMP, JPEG, GIF, ICO o PNG). "
                                        "El logotipo no ha cambiado.")
                             .arg(QFileInfo(path).fileName()));
        return false;
    }
    PlanTable &e = *dtm.tblEmpresa;
    // The row is put in edit state only when it is not already editing, and it is left in that
    // state.
    if (!e.isEditing())
        e.edit();
    // The file's original bytes are stored, not the decoded or auto-transformed image.
    e.field(QStringLiteral("Logotipo")).setValue(bytes);
    e.field(QStringLiteral("LogotipoExt")).setValue(storedExtension(path, format));
    setPicture(image);
    // A large picture is still stored, and the warning comes afterwards: 1200×800 triggers it,
    // while exactly 1000×1000 does not.
    if (image.width() > LargeSide || image.height() > LargeSide)
        messages.WarnBox(QStringLiteral("La imagen es demasiado grande y ralentizará el programa"),
                         QStringLiteral("Se ha incluido, pero se recomienda reducirla a 1000 × 1000 píxeles como máximo."));
    return true;
}

void TLogoPreview::remove(Tdtm &dtm)
{
    PlanTable &e = *dtm.tblEmpresa;
    if (!e.isEditing())
        e.edit();
    // Both fields are cleared together, so no extension stays behind without its picture.
    e.field(QStringLiteral("Logotipo")).clear();
    e.field(QStringLiteral("LogotipoExt")).clear();
    clearPicture();
}

} // namespace veltaro
