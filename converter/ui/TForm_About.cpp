/*
 * Shows the About dialog: one centred, word-wrapped label inside a panel. The constructor builds
 * the widgets with a first text in the label; showEvent then calls FormShow, which asks
 * About_FormShow for the caption and the optional lines, decodes both with the view's charset and
 * fits the window to them. The state is read anew at each show, so a changed language or settings
 * file appears at the next opening.
 */
#include "converter/ui/TForm_About.h"

#include <algorithm>

#include <QFontMetrics>
#include <QLabel>
#include <QShowEvent>
#include <QVBoxLayout>

#include "converter/view/About_Window.h"
#include "platform/File_Error.h"
#include "ui_common/Message_Box.h"
#include "ui_common/Shown_Text.h"

namespace converter::ui {

using namespace ui_common;

namespace {

const QSize Start_Size(213, 101);

}  // namespace

TForm_About::TForm_About(converter::Converter_State& state, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint), State_(state) {
    setObjectName(QStringLiteral("Form_About"));
    setModal(false);
    setFont(Window_Font());

    Panel_About_ = new QWidget(this);
    Panel_About_->setObjectName(QStringLiteral("Panel_About"));
    Label_About_ = new QLabel(QStringLiteral("Tarvex"), Panel_About_);
    Label_About_->setObjectName(QStringLiteral("Label_About"));
    Label_About_->setAlignment(Qt::AlignCenter);
    Label_About_->setWordWrap(true);
    Label_About_->setTextFormat(Qt::PlainText);

    auto* panel_layout = new QVBoxLayout(Panel_About_);
    panel_layout->addWidget(Label_About_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Panel_About_);
}

void TForm_About::showEvent(QShowEvent* event) {
    // Texts and fixed size are set before the base class handles the show.
    FormShow();
    QDialog::showEvent(event);
}

void TForm_About::FormShow() {
    try {
        const About_View view = About_FormShow(State_);
        setWindowTitle(Shown_Text(view.Caption, view.Charset));
        // Without lines the label keeps the text it had.
        if (view.Lines) {
            QString lines = Shown_Text(*view.Lines, view.Charset);
            // "A\n\rB" becomes "A\nB", so the split below measures lines without a stray carriage
            // return.
            lines.replace(QStringLiteral("\n\r"), QStringLiteral("\n"));
            Label_About_->setText(lines);
        }
    } catch (const platform::File_Error& error) {
        // The label keeps its earlier text, and the sizing below still runs on it.
        Show_Message(this, windowTitle(), Shown_UTF8(error.what()));
    }
    Label_About_->setAccessibleName(Label_About_->text());
    // Wide enough for the longest line, so word wrap only breaks what cannot fit.
    const QFontMetrics metrics(Label_About_->font());
    int widest = 0;
    for (const QString& line : Label_About_->text().split(QLatin1Char('\n'))) {
        widest = std::max(widest, metrics.horizontalAdvance(line));
    }
    Label_About_->setMinimumWidth(widest + 2);
    setFixedSize(Fitted_Size(*this, Start_Size));
}

}  // namespace converter::ui
