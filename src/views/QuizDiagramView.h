#pragma once

#include <QImage>
#include <QWidget>

// A question diagram shown stretched to the widget's size.
class QuizDiagramView : public QWidget
{
    Q_OBJECT
public:
    explicit QuizDiagramView(const QImage &image, QWidget *parent = nullptr);

    const QImage &image() const { return _image; }
    // The diagram's own size before any fitting.
    QSize naturalSize() const { return _image.size(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QImage _image;
};
