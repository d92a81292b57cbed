#pragma once

#include <QEvent>
#include <QLabel>
#include <QObject>
#include <QStringList>

// Records the captions a label is painted with, so that a test can tell what a long run showed
// while it worked (the run repaints its progress label at once, before going on).
namespace txtest {

class PaintedCaptions : public QObject
{
public:
    explicit PaintedCaptions(QLabel *label) : QObject(label), label(label)
    {
        label->installEventFilter(this);
    }

    QStringList captions;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == label && event->type() == QEvent::Paint &&
            (captions.isEmpty() || captions.last() != label->text()))
            captions << label->text();
        return false;
    }

private:
    QLabel *label;
};

} // namespace txtest
