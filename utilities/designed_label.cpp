/*
 * Builds a label from its design values, gathering colours and frame into one style sheet that is
 * set at the end.
 */
#include "designed_label.h"

#include <QLabel>

namespace utilities {

QLabel *makeLabel(QWidget *parent, const char *name, const char *text, const kit::Twips &place,
                  unsigned foreground, unsigned background, const char *font, double size,
                  bool border, bool centred)
{
    auto *label = kit::label(parent, QString::fromLatin1(name), QString::fromUtf8(text), place,
                             kit::windowsFont(QString::fromLatin1(font), size, true));
    // Heights are in twips: a label 405 high wraps, one of 345 does not.
    label->setWordWrap(place.height > 400);
    label->setAlignment(centred ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignVCenter);
    QString style = QStringLiteral("color: %1;").arg(kit::css(foreground));
    // NO_BACKGROUND is a marker, not a colour, so it must never reach the style.
    if (background != NO_BACKGROUND)
        style += QStringLiteral("background-color: %1;").arg(kit::css(background));
    if (border)
        style += QStringLiteral("border: 1px solid black;");
    label->setStyleSheet(style);
    return label;
}

} // namespace utilities
