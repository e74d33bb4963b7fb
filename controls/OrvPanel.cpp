/*
 * Painting and enable handling for TOrvPanel. paintEvent fills the panel with a flat colour or a
 * vertical gradient from a lightened top down to the plain colour. It then draws the picture
 * placed by PictureRectFor, then a flat rounded or raised bevel border, then the caption. Enabling
 * or disabling the panel, directly or through SetEnableControls, is passed on to its direct child
 * widgets.
 */
#include "controls/OrvPanel.h"

#include "platform/GdiCanvas.h"
#include "controls/OrvGeneralQt.h"

#include <QPainter>

TOrvPanel::TOrvPanel(QWidget* parent) : QWidget(parent) {}

void TOrvPanel::SetEnableControls(bool value) {
    // Stored, then applied to the children at once.
    FEnableControls = value;
    EnableChildControls(value);
}

void TOrvPanel::EnableChildControls(bool value) {
    for (QObject* child : children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        // Only direct child widgets are changed; children that are windows of their own, such as
        // dialogs parented to the panel, are skipped.
        if (widget && !widget->isWindow()) widget->setEnabled(value);
    }
}

TRect TOrvPanel::PictureRect() const {
    return PictureRectFor(width(), height(), FPicture.width(), FPicture.height(), FPlacement);
}

void TOrvPanel::DrawPicture(QPainter& painter) const {
    if (FPicture.isNull()) return;
    const TRect r = PictureRect();
    painter.drawImage(QRect(r.Left, r.Top, r.Width(), r.Height()), FPicture);
}

void TOrvPanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    TCanvas canvas(&painter);
    TRect r = Rect(0, 0, width(), height());

    if (FGradiant) {
        QImage bitmap(r.Width(), r.Height(), QImage::Format_RGB888);
        // The top row is the panel colour lightened 80% toward white and the bottom row is the
        // colour itself. The bitmap is already RGB888, so VerticalGradient fills it in place.
        VerticalGradient(bitmap, LightenColor(FColor, 80), ColorToRGB(FColor));
        painter.drawImage(r.Left, r.Top, bitmap);
    } else {
        canvas.Brush.Color = FColor;
        canvas.Brush.Style = bsSolid;
        canvas.FillRect(r);
    }

    if (FShowPicture) DrawPicture(painter);

    if (FBorderStyle != TOrvBorderStyle::None) {
        canvas.Pen = TPen{FPenColor, 1, psSolid};
        // Flat panels get a rounded frame in the pen colour. Otherwise the panel gets a raised
        // bevel, white on the top and left edges and silver on the right and bottom.
        if (FFlat) {
            canvas.Brush.Style = bsClear;
            canvas.RoundRect(r, 6, 6);
        } else {
            const int right = r.Right - 1, bottom = r.Bottom - 1;
            canvas.Pen.Color = clWhite;
            canvas.Polyline({{r.Left, bottom}, {r.Left, r.Top}, {right, r.Top}});
            canvas.Pen.Color = clSilver;
            canvas.Polyline({{right, r.Top}, {right, bottom}, {r.Left - 1, bottom}});
            // After the bevel, the caption area shrinks by one pixel on each side so the text
            // stays inside it.
            r = Rect(r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1);
        }
    }

    if (!FCaption.isEmpty()) {
        canvas.SetBkModeTransparent(true);
        canvas.Font = TFont(font(), FFontColor);
        unsigned flags = DT_SINGLELINE | DT_EXPANDTABS;
        if (FAlignment == TOrvAlignment::RightJustify) flags |= DT_RIGHT;
        if (FAlignment == TOrvAlignment::Center) flags |= DT_CENTER;
        if (FVerticalAlignment == TOrvVerticalAlignment::Bottom) flags |= DT_BOTTOM;
        if (FVerticalAlignment == TOrvVerticalAlignment::Center) flags |= DT_VCENTER;
        if (layoutDirection() == Qt::RightToLeft) {
            flags |= DT_RTLREADING;
            // Under right-to-left reading, LeftJustify becomes DT_RIGHT so the caption starts at
            // the reading edge.
            if (FAlignment == TOrvAlignment::LeftJustify) flags |= DT_RIGHT;
        }
        canvas.DrawText(FCaption, r, flags);
    }
}

void TOrvPanel::changeEvent(QEvent* e) {
    QWidget::changeEvent(e);
    // Any change to the panel's own enabled state is copied to its children, replacing what each
    // child had.
    if (e->type() == QEvent::EnabledChange) EnableChildControls(isEnabled());
}

// Called from enterEvent and leaveEvent; unset callbacks are skipped.
void TOrvPanel::DoMouseEnter() { if (OnMouseEnter) OnMouseEnter(this); }
void TOrvPanel::DoMouseLeave() { if (OnMouseLeave) OnMouseLeave(this); }

void TOrvPanel::enterEvent(QEnterEvent* e) {
    QWidget::enterEvent(e);
    DoMouseEnter();
}

void TOrvPanel::leaveEvent(QEvent*) { DoMouseLeave(); }
