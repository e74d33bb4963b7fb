/*
 * Painting and mouse handling for TOrvLabel. paintEvent draws the background, optional shadow,
 * caption, border and selection frame through a GDI-style TCanvas. It turns the word-wrap,
 * accelerator, direction and alignment settings into DrawText flags. Mouse events become the On*
 * callbacks, and a click is reported only when a left press and its release both fall on the
 * label.
 */
#include "controls/OrvLabel.h"

#include "platform/GdiCanvas.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

TOrvLabel::TOrvLabel(QWidget* parent) : QLabel(parent) {
    // The base constructor has already added this label to the parent's children, so the count
    // minus one is the label's own position among them.
    FTabOrder = parent ? int(parent->children().size()) - 1 : 0;
}

TOrvLabel::TOrvLabel(const QString& caption, QWidget* parent) : TOrvLabel(parent) {
    setText(caption);
}

TOrvAlignment TOrvLabel::Alignment() const {
    const Qt::Alignment a = alignment();
    // Right is tested before centre, so an alignment carrying both reports RightJustify; anything
    // else is LeftJustify.
    if (a & Qt::AlignRight) return TOrvAlignment::RightJustify;
    if (a & Qt::AlignHCenter) return TOrvAlignment::Center;
    return TOrvAlignment::LeftJustify;
}

void TOrvLabel::SetAlignment(TOrvAlignment value) {
    Qt::Alignment h = Qt::AlignLeft;
    if (value == TOrvAlignment::RightJustify) h = Qt::AlignRight;
    if (value == TOrvAlignment::Center) h = Qt::AlignHCenter;
    // Only the horizontal bits are replaced, so vertical alignment set on the base label survives.
    setAlignment((alignment() & ~Qt::AlignHorizontal_Mask) | h);
    update();
}

void TOrvLabel::SetSelected(bool value) {
    // The early return ends the recursion: deselecting a sibling that is already unselected does
    // nothing, and a deselect never walks the siblings.
    if (value == FSelected) return;
    FSelected = value;
    if (value && parentWidget()) {
        for (QObject* child : parentWidget()->children()) {
            auto* other = qobject_cast<TOrvLabel*>(child);
            if (other && other != this) other->SetSelected(false);
        }
    }
    update();
}

void TOrvLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    TCanvas canvas(&painter);
    const int w = width(), h0 = height();
    const TRect cr = Rect(0, 0, w, h0);
    const QString caption = text();
    if (!FTransparent) {
        canvas.Brush.Color = FColor;
        canvas.Brush.Style = bsSolid;
        canvas.FillRect(cr);
    }
    canvas.SetBkModeTransparent(true);

    unsigned flags = DT_NOCLIP;
    if (wordWrap()) flags |= DT_WORDBREAK;
    if (!FShowAccelChar) flags |= DT_NOPREFIX;
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    if (rtl) flags |= DT_RTLREADING;
    switch (Alignment()) {
    // Under right-to-left reading, left and right justification swap, so LeftJustify always means
    // the edge where reading starts.
    case TOrvAlignment::LeftJustify: flags |= rtl ? DT_RIGHT : DT_LEFT; break;
    case TOrvAlignment::RightJustify: flags |= rtl ? DT_LEFT : DT_RIGHT; break;
    case TOrvAlignment::Center: flags |= DT_CENTER; break;
    }

    canvas.Font = TFont(font(), FFontColor);
    const TColor fontColor = FFontColor;
    // The font colour is saved because the shadow is drawn first in FShadowColor. The caption is
    // drawn afterwards in the saved colour, or grey when disabled.
    canvas.Font.Color = FShadowColor;

    int textHeight = 0;
    if (FVericalCenter) {
        // Measured only as far as the label is tall, whatever the caption's length.
        TRect measure = cr;
        textHeight = canvas.DrawText(caption, measure, flags | DT_CALCRECT, h0 + 1);
    }
    // Half the border width is kept clear on each side so text does not run under the frame.
    const int b = FBorderWidth / 2;

    if (FShadowColor != clNone) {
        TRect shadow = Rect(cr.Left + b + 2, cr.Top + b + 2, cr.Right - b - 2, cr.Bottom);
        // The shadow sits one pixel right of and below the caption. With centring, the caption top
        // is (h0 - textHeight) / 2, for example 12 for 16-pixel text in a 40-pixel label, and it
        // never rises above the border inset.
        if (FVericalCenter) shadow.Top = std::max((h0 - textHeight) / 2 + 1, b + 2);
        canvas.DrawText(caption, shadow, flags);
    }

    canvas.Font.Color = isEnabled() ? fontColor : clGrayText;
    TRect r = Rect(cr.Left + b + 1, cr.Top + b + 1, cr.Right - b - 3, cr.Bottom);
    if (FVericalCenter) r.Top = std::max((h0 - textHeight) / 2, b + 1);
    canvas.DrawText(caption, r, flags);

    if (FBorder) {
        canvas.Brush.Style = bsClear;
        canvas.Pen.Style = psSolid;
        canvas.Pen.Width = FBorderWidth;
        canvas.Pen.Color = FBorderColor;
        // The outer frame uses the border pen. A selected label also gets a blue frame inset by
        // the border width.
        canvas.Rectangle(cr.Left + 1, cr.Top + 1, cr.Right, cr.Bottom);
        if (FSelected) {
            canvas.Pen.Color = clBlue;
            canvas.Rectangle(cr.Left + FBorderWidth, cr.Top + FBorderWidth,
                             cr.Right - FBorderWidth, cr.Bottom - FBorderWidth);
        }
    }
}

void TOrvLabel::DoMouseEnter() { if (OnMouseEnter) OnMouseEnter(this); }
void TOrvLabel::DoMouseLeave() { if (OnMouseLeave) OnMouseLeave(this); }

void TOrvLabel::enterEvent(QEnterEvent* e) {
    QLabel::enterEvent(e);
    DoMouseEnter();
}

void TOrvLabel::leaveEvent(QEvent*) { DoMouseLeave(); }

void TOrvLabel::mousePressEvent(QMouseEvent* e) {
    FPressed = e->button() == Qt::LeftButton;
    const QPoint p = e->position().toPoint();
    if (OnMouseDown) OnMouseDown(this, e->button(), e->modifiers(), p.x(), p.y());
}

void TOrvLabel::mouseReleaseEvent(QMouseEvent* e) {
    const QPoint p = e->position().toPoint();
    // Both the earlier left press and a release inside the label are needed, so moving off the
    // label before releasing cancels the click.
    const bool click = FPressed && e->button() == Qt::LeftButton && rect().contains(p);
    FPressed = false;
    // OnClick fires before OnMouseUp.
    if (click && OnClick) OnClick(this);
    if (OnMouseUp) OnMouseUp(this, e->button(), e->modifiers(), p.x(), p.y());
}

void TOrvLabel::mouseMoveEvent(QMouseEvent* e) {
    const QPoint p = e->position().toPoint();
    if (OnMouseMove) OnMouseMove(this, e->button(), e->modifiers(), p.x(), p.y());
}

void TOrvLabel::mouseDoubleClickEvent(QMouseEvent* e) {
    if (OnDblClick) OnDblClick(this);
    // Passing the double click on as a press fires OnMouseDown and sets FPressed, so the release
    // that follows also reports OnClick.
    mousePressEvent(e);
}
