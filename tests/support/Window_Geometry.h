#pragma once

#include <algorithm>
#include <vector>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QStackedWidget>
#include <QStatusBar>
#include <QString>
#include <QStringList>
#include <QStyle>
#include <QStyleOption>
#include <QTableView>
#include <QTextDocument>
#include <QWidget>

namespace test_support {

// How a shown window looks, as a user would judge it: each fault names its widgets.
//
// - Two visible controls that are not one inside the other overlap.
// - A control lies outside its window, or the window outside the screen's available geometry.
// - A label's, button's or check box's text does not fit its rectangle, unless it is elided on
//   purpose ("…") with its whole text in its tooltip.
// - A table's column is narrower than its widest visible cell's text, or the columns reach past
//   the table, while no horizontal scroll bar is shown.
//
// A control is a visible widget that shows or takes something (a label, a button, a box, a list,
// a table, a bar, a widget drawn by the program) and that lies in no other control: a list's
// viewport or a combo box's parts are the list's and the box's. Containers (plain widgets, frames,
// group boxes, splitters, scroll areas) only hold controls.
class Window_Geometry {
  public:
    explicit Window_Geometry(QWidget& window) : Window_(window) {
        QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QApplication::processEvents();
        Collect(window);
    }

    QStringList Faults() const {
        QStringList faults;
        Check_Screen(faults);
        Check_Overlaps(faults);
        for (const Control& control : Controls_) {
            Check_Inside(control, faults);
            Check_Text(*control.Widget, faults);
            if (auto* table = qobject_cast<QTableView*>(control.Widget)) {
                Check_Columns(*table, faults);
            }
        }
        return faults;
    }

  private:
    struct Control {
        QWidget* Widget;
        QRect Rect;     // in the window's coordinates, clipped to the scroll area that shows it
        bool Scrolled;  // inside a scroll area's viewport: its place moves with the scrolling
    };

    static QString Name(const QWidget& widget) {
        const QString name = widget.objectName();
        return name.isEmpty() ? QString::fromLatin1(widget.metaObject()->className()) : name;
    }

    // "x,y w x h"
    static QString Rect_Text(const QRect& rect) {
        return QStringLiteral("%1,%2 %3 x %4")
            .arg(rect.x())
            .arg(rect.y())
            .arg(rect.width())
            .arg(rect.height());
    }

    static bool Is_Container(const QWidget& widget) {
        const char* const kind = widget.metaObject()->className();
        return qstrcmp(kind, "QWidget") == 0 || qstrcmp(kind, "QFrame") == 0 ||
               qobject_cast<const QGroupBox*>(&widget) != nullptr ||
               qobject_cast<const QSplitter*>(&widget) != nullptr ||
               qobject_cast<const QStackedWidget*>(&widget) != nullptr ||
               qobject_cast<const QScrollArea*>(&widget) != nullptr ||
               qobject_cast<const QStatusBar*>(&widget) != nullptr ||
               qstrcmp(kind, "QSplitterHandle") == 0 || qstrcmp(kind, "QTabWidget") == 0 ||
               qstrcmp(kind, "QDialogButtonBox") == 0;
    }

    // The part of the window where the widget can be seen: its scroll areas' viewports.
    QRect Visible_Rect(const QWidget& widget, bool& scrolled) const {
        QRect rect(widget.mapTo(&Window_, QPoint(0, 0)), widget.size());
        scrolled = false;
        for (const QWidget* up = widget.parentWidget(); up != nullptr && up != &Window_;
             up = up->parentWidget()) {
            if (const auto* area = qobject_cast<const QAbstractScrollArea*>(up)) {
                const QWidget* viewport = area->viewport();
                rect &= QRect(viewport->mapTo(&Window_, QPoint(0, 0)), viewport->size());
                scrolled = true;
            }
        }
        return rect;
    }

    void Collect(QWidget& parent) {
        for (QObject* child : parent.children()) {
            auto* widget = qobject_cast<QWidget*>(child);
            if (widget == nullptr || widget->isWindow() || !widget->isVisible()) {
                continue;
            }
            if (qobject_cast<QLabel*>(widget) != nullptr &&
                static_cast<QLabel*>(widget)->text().isEmpty() &&
                static_cast<QLabel*>(widget)->pixmap().isNull()) {
                continue;  // an empty label shows nothing
            }
            if (Is_Container(*widget)) {
                Collect(*widget);
                continue;
            }
            bool scrolled = false;
            const QRect rect = Visible_Rect(*widget, scrolled);
            if (!rect.isEmpty()) {
                Controls_.push_back({widget, rect, scrolled});
            }
        }
    }

    void Check_Screen(QStringList& faults) const {
        const QScreen* screen = Window_.screen();
        if (screen == nullptr || !Window_.isWindow()) {
            return;
        }
        const QRect room = screen->availableGeometry();
        const QRect frame = Window_.frameGeometry();
        if (!room.contains(frame)) {
            faults << QStringLiteral("%1: the window (%2) lies outside the screen's room (%3)")
                          .arg(Name(Window_), Rect_Text(frame), Rect_Text(room));
        }
    }

    void Check_Overlaps(QStringList& faults) const {
        for (std::size_t i = 0; i < Controls_.size(); ++i) {
            for (std::size_t j = i + 1; j < Controls_.size(); ++j) {
                const Control& a = Controls_[i];
                const Control& b = Controls_[j];
                if (a.Widget->isAncestorOf(b.Widget) || b.Widget->isAncestorOf(a.Widget)) {
                    continue;
                }
                const QRect both = a.Rect & b.Rect;
                if (!both.isEmpty()) {
                    faults << QStringLiteral("%1 and %2 overlap (%3)")
                                  .arg(Name(*a.Widget), Name(*b.Widget), Rect_Text(both));
                }
            }
        }
    }

    void Check_Inside(const Control& control, QStringList& faults) const {
        if (control.Scrolled) {
            return;  // a scroll area shows it as far as it is scrolled to
        }
        const QRect whole(control.Widget->mapTo(&Window_, QPoint(0, 0)), control.Widget->size());
        if (!Window_.rect().contains(whole)) {
            faults << QStringLiteral("%1 lies outside its window (%2 in %3)")
                          .arg(Name(*control.Widget), Rect_Text(whole), Rect_Text(Window_.rect()));
        }
    }

    static QString Without_Mnemonic(QString text) {
        text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
        text.remove(QLatin1Char('&'));
        text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
        return text;
    }

    // Elided on purpose: an ellipsis in the text and the whole of it in the tooltip.
    static bool Elided_On_Purpose(const QWidget& widget, const QString& text) {
        return text.contains(QChar(0x2026)) && !widget.toolTip().isEmpty();
    }

    static int Widest_Line(const QFontMetrics& metrics, const QString& text) {
        int widest = 0;
        for (const QString& line : text.split(QLatin1Char('\n'))) {
            widest = std::max(widest, metrics.horizontalAdvance(line));
        }
        return widest;
    }

    static void Check_Text(QWidget& widget, QStringList& faults) {
        const QFontMetrics metrics = widget.fontMetrics();
        if (auto* label = qobject_cast<QLabel*>(&widget)) {
            const QString text = label->text();
            if (text.isEmpty() || Elided_On_Purpose(*label, text)) {
                return;
            }
            const QRect room = label->contentsRect().adjusted(label->margin(), label->margin(),
                                                              -label->margin(), -label->margin());
            QSize needed;
            if (Qt::mightBeRichText(text) && label->textFormat() != Qt::PlainText) {
                QTextDocument document;
                document.setDefaultFont(label->font());
                document.setDocumentMargin(0);
                document.setHtml(text);
                document.setTextWidth(label->wordWrap() ? room.width() : -1);
                needed = document.size().toSize();
            } else if (label->wordWrap()) {
                needed = QSize(
                    0, label->heightForWidth(label->width()) - (label->height() - room.height()));
                // A word longer than the line (a zero-width space lets a path break too).
                for (const QString& word :
                     text.split(QRegularExpression(QStringLiteral("[\\s\\x{200B}]+")))) {
                    needed.setWidth(std::max(needed.width(), metrics.horizontalAdvance(word)));
                }
            } else {
                const QString shown = label->buddy() != nullptr ? Without_Mnemonic(text) : text;
                needed = QSize(Widest_Line(metrics, shown),
                               metrics.lineSpacing() * static_cast<int>(shown.count('\n') + 1) -
                                   metrics.leading());
            }
            if (needed.width() > room.width() || needed.height() > room.height()) {
                faults << QStringLiteral("%1: its text \"%2\" needs %3 x %4 pixels, it has %5 x %6")
                              .arg(Name(widget), text)
                              .arg(needed.width())
                              .arg(needed.height())
                              .arg(room.width())
                              .arg(room.height());
            }
            return;
        }
        auto* button = qobject_cast<QAbstractButton*>(&widget);
        if (button == nullptr || button->text().isEmpty()) {
            return;
        }
        const QString text = Without_Mnemonic(button->text());
        if (Elided_On_Purpose(*button, text)) {
            return;
        }
        QStyle* style = button->style();
        int needed = Widest_Line(metrics, text);
        if (!button->icon().isNull()) {
            needed += button->iconSize().width() + 4;
        }
        if (qobject_cast<QCheckBox*>(button) != nullptr) {
            needed += style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, button) +
                      style->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, button);
        } else if (qobject_cast<QRadioButton*>(button) != nullptr) {
            needed += style->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, button) +
                      style->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, nullptr, button);
        } else {
            // The frame and the margin the style keeps on either side of a button's text.
            needed += 2 * (style->pixelMetric(QStyle::PM_ButtonMargin, nullptr, button) / 2 +
                           style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, button));
        }
        if (needed > button->width()) {
            faults << QStringLiteral("%1: its text \"%2\" needs %3 pixels, it has %4")
                          .arg(Name(widget), text)
                          .arg(needed)
                          .arg(button->width());
        }
    }

    static void Check_Columns(QTableView& table, QStringList& faults) {
        if (table.horizontalScrollBar()->isVisible()) {
            return;
        }
        const QHeaderView* header = table.horizontalHeader();
        int total = 0;
        const int count = table.model() != nullptr ? table.model()->columnCount() : 0;
        for (int column = 0; column < count; ++column) {
            if (table.isColumnHidden(column)) {
                continue;
            }
            const int width = table.columnWidth(column);
            total += width;
            // Its visible cells' and its title's widths, as the view itself measures them.
            const int needed =
                std::max(static_cast<QAbstractItemView&>(table).sizeHintForColumn(column),
                         header->isVisible() ? header->sectionSizeHint(column) : 0);
            if (needed > width) {
                faults << QStringLiteral("%1: column %2 is %3 pixels wide, its texts need %4")
                              .arg(Name(table))
                              .arg(column)
                              .arg(width)
                              .arg(needed);
            }
        }
        if (total > table.viewport()->width()) {
            faults << QStringLiteral(
                          "%1: its columns need %2 pixels, it shows %3 without a "
                          "scroll bar")
                          .arg(Name(table))
                          .arg(total)
                          .arg(table.viewport()->width());
        }
    }

    QWidget& Window_;
    std::vector<Control> Controls_;
};

// The faults of the shown window, one a line; empty when it looks right.
inline QString Geometry_Faults(QWidget& window) {
    return Window_Geometry(window).Faults().join(QLatin1Char('\n'));
}

}  // namespace test_support
