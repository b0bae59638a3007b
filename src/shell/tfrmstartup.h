#pragma once

#include <QDialog>
#include <QPixmap>

#include <functional>

class QAbstractButton;
class QCheckBox;
class QLabel;

namespace veltaro {

class TConfig;

// The welcome screen "Bienvenido": the first steps (new plan, open, open the last plan, open the
// sample plan, watch the video) and whether it shows at the next start ("ShowStartupForm").
// A command closes the screen and is then run by the main window; the video opens while the
// screen stays.
class TfrmStartUp : public QDialog
{
    Q_OBJECT

public:
    enum class Command { None, NewPlan, Open, OpenLast, OpenSample, Video, Close };

    TfrmStartUp(TConfig &config, QString samplePlanPath, QWidget *parent = nullptr);

    // The command chosen, and the plan it opens (open last, open sample).
    Command chosen() const { return m_chosen; }
    QString chosenPath() const { return m_chosenPath; }
    // "Visite nuestro canal de YouTube".
    std::function<void()> onVideo;

    void Execute(Command command);
    QAbstractButton *button(Command command) const;
    QLabel *titleLabel(Command command) const;
    QLabel *detailLabel(Command command) const;
    QCheckBox *showAtStartBox() const { return m_showAtStart; }
    QLabel *logo() const { return m_logo; }

    void done(int result) override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    struct Item
    {
        Command command;
        QAbstractButton *button = nullptr;
        QLabel *title = nullptr;
        QLabel *detail = nullptr;
    };
    Item makeItem(Command command, const QString &title, const QString &detail);
    const Item *item(Command command) const;

    TConfig &m_config;
    QString m_samplePath;
    QString m_lastPath;
    QList<Item> m_items;
    QPixmap m_background;
    QCheckBox *m_showAtStart = nullptr;
    QLabel *m_logo = nullptr;
    Command m_chosen = Command::None;
    QString m_chosenPath;
};

} // namespace veltaro
