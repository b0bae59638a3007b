/*
 * Shows one chapter of the report plan as read-only HTML under its title. The chapter row is
 * looked up by key in the chapter table every time it is needed, and the text is reloaded each
 * time the panel is shown. The toolbar button hands over to the chapter editor through the
 * workspace context.
 */
#include "tchaptertextpanel.h"

#include "imagelist.h"

#include <QAction>
#include <QTextBrowser>
#include <QToolBar>
#include <QVBoxLayout>

namespace veltaro {

TChapterTextPanel::TChapterTextPanel(WorkspaceContext &ctx, int chapterId) : TEmptyPanel(ctx), m_chapterId(chapterId)
{
    setImageIndex(3);
    QToolBar *tb = AddToolBar(QStringLiteral("Capítulos"), false);
    QAction *chapters = tb->addAction(ImageList::icon(65), QStringLiteral("&Capítulos"));
    chapters->setStatusTip(QStringLiteral("Modificar los capítulos del informe"));
    chapters->setToolTip(chapters->statusTip());
    // editChapters is an optional callback, and the button does nothing when it is unset.
    connect(chapters, &QAction::triggered, this, [this] {
        if (context().editChapters)
            context().editChapters();
    });
    m_browser = new QTextBrowser(contentArea());
    m_browser->setOpenExternalLinks(false);
    // Links in the chapter text are not followed, so clicking one leaves the chapter in view.
    m_browser->setOpenLinks(false);
    m_browser->document()->setDocumentMargin(24);
    auto *lay = new QVBoxLayout(contentArea());
    lay->setContentsMargins(0, 0, 0, 0);
    lay->addWidget(m_browser);
    SetLastControl(m_browser);
}

const PlanRow *TChapterTextPanel::chapterRow() const
{
    return context().dtm->tblCapitulo->rowByKey(m_chapterId);
}

QString TChapterTextPanel::GetCaption() const
{
    const PlanRow *r = chapterRow();
    // A deleted chapter still gets a caption instead of an empty one.
    if (!r)
        return QStringLiteral("Not found!");
    const PlanTable &t = *context().dtm->tblCapitulo;
    return r->values.value(t.def().fieldIndex(QStringLiteral("Título"))).toString();
}

void TChapterTextPanel::load()
{
    const PlanRow *r = chapterRow();
    if (!r) {
        m_browser->clear();
        return;
    }
    const PlanTable &t = *context().dtm->tblCapitulo;
    const QByteArray raw = r->values.value(t.def().fieldIndex(QStringLiteral("TextoRVF"))).toByteArray();
    // The title is escaped so that markup characters in it show as text.
    const QString title = QStringLiteral("<h2>%1</h2>").arg(GetCaption().toHtmlEscaped());
    // Only content whose first non-blank character is '<' is rendered as HTML. Blank content gets
    // a placeholder note, and any other content is replaced by a note that points to the chapter
    // editor.
    if (raw.trimmed().startsWith('<')) {
        m_browser->setHtml(title + QString::fromUtf8(raw));
    } else if (raw.trimmed().isEmpty()) {
        m_browser->setHtml(title + QStringLiteral("<p><i>Este capítulo aún no tiene texto.</i></p>"));
    } else {
        m_browser->setHtml(title + QStringLiteral("<p><i>El texto de este capítulo se muestra en el editor de capítulos.</i></p>"));
    }
}

void TChapterTextPanel::ShowIn(QWidget *host)
{
    TEmptyPanel::ShowIn(host);
    // Loading after the base ShowIn makes every showing read the record's current text.
    load();
}

} // namespace veltaro
