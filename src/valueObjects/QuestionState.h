#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

// What one question showed and how far it was answered: the controller keeps one per answered
// question for the review, and one for the question on screen.
class QuestionState
{
public:
    QuestionState() = default;

    QString question() const { return _question; }
    void setQuestion(const QString &v) { _question = v; }
    QString explanation() const { return _explanation; }
    void setExplanation(const QString &v) { _explanation = v; }
    // The four answer texts in the order of answer buttons 1 to 4.
    QStringList answers() const { return _answers; }
    void setAnswers(const QStringList &v) { _answers = v; }
    // For answer buttons 1 to 4, the slot (0 at the top to 3) where each stands.
    QList<int> positionings() const { return _positionings; }
    void setPositionings(const QList<int> &v) { _positionings = v; }
    QString image() const { return _image; }
    void setImage(const QString &v) { _image = v; }
    // Ids ("1" to "4") of the answers tapped wrongly so far, in tap order.
    QStringList selectedButtons() const { return _selectedButtons; }
    void setSelectedButtons(const QStringList &v) { _selectedButtons = v; }

private:
    QString _question;
    QString _explanation;
    QStringList _answers;
    QList<int> _positionings;
    QString _image;
    QStringList _selectedButtons;
};

using QuestionStatePtr = std::shared_ptr<QuestionState>;
