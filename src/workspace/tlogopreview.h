#pragma once

#include <QImage>
#include <QLabel>

#include <functional>

namespace veltaro {

class Tdtm;
class TUserMessages;

// The company's logo as the wizard and the plan properties show it: the picture scaled into
// the box, or the caption "(Vista previa del logotipo)" while there is none. Choosing a file
// stores it in Empresa.Logotipo with its extension in LogotipoExt (the row must be in edit
// state); removing it clears both.
class TLogoPreview : public QLabel
{
    Q_OBJECT

public:
    explicit TLogoPreview(QWidget *parent = nullptr);

    static QString emptyCaption() { return QStringLiteral("(Vista previa del logotipo)"); }
    // The open-picture dialog's filter.
    static QString fileFilter();
    // Pictures wider or higher than this slow the program down: the user is warned.
    static constexpr int LargeSide = 1000;

    bool hasPicture() const { return !m_image.isNull(); }
    const QImage &picture() const { return m_image; }
    void setPicture(const QImage &image);
    void clearPicture();

    // Shows the plan's stored logo (none when it has none or it cannot be read).
    void loadFromPlan(Tdtm &dtm);
    // Asks for a picture file and stores it; false when cancelled or the file is no picture
    // (the user is told why and the logo stays as it was).
    bool choose(Tdtm &dtm, TUserMessages &messages);
    // Stores the picture of a file; false when it is not one the program can read.
    bool loadFile(const QString &path, Tdtm &dtm, TUserMessages &messages);
    // Removes the logo from the plan and the box.
    void remove(Tdtm &dtm);

    // The file dialog; tests replace it.
    std::function<QString()> askFile;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void showScaled();

    QImage m_image;
};

} // namespace veltaro
