#pragma once

#include "model/CollectionOfBoardPapers.h"
#include "valueObjects/QuestionState.h"

#include <QJsonValue>
#include <QList>
#include <QObject>
#include <QRectF>
#include <QString>
#include <QVariantList>

#include <limits>
#include <memory>

class DataPersistence;
class HTTPService;
class PastPaperLoader;

// A field with a public get and set pair; a set simply replaces the value.
#define PEL_FIELD(Type, name, setter, init)                                                                  \
public:                                                                                                      \
    const Type &name() const                                                                                 \
    {                                                                                                        \
        return _##name;                                                                                      \
    }                                                                                                        \
    void setter(const Type &value)                                                                           \
    {                                                                                                        \
        _##name = value;                                                                                     \
    }                                                                                                        \
                                                                                                             \
private:                                                                                                     \
    Type _##name = init;

// Carries the state of a run from screen to screen. It owns the run's storage and gateway, and
// holds the chosen section, the quiz in progress, the past papers, the class-dashboard state, the
// device size and scale factors, and flags that steer the quiz and the results.
class PellitonFatController : public QObject
{
    Q_OBJECT
public:
    PellitonFatController();
    ~PellitonFatController() override;

    // The one storage object, made by the constructor.
    DataPersistence *dataPersistence() const { return _dataPersistence.get(); }
    // The one gateway object, made at the first get, with its back-link set to this controller.
    HTTPService *httpService();
    // The paper-row parser, made at the first get.
    PastPaperLoader *pastPapersLoader();

    PEL_FIELD(QString, theCurrentView, setTheCurrentView, QString())
    PEL_FIELD(QString, userName, setUserName, QString())
    PEL_FIELD(int, questionNumber, setQuestionNumber, 0)
    PEL_FIELD(int, historicQuestionNumber, setHistoricQuestionNumber, 0)
    PEL_FIELD(int, score, setScore, 0)
    PEL_FIELD(QVariantList, questionData, setQuestionData, {})
    PEL_FIELD(QVariantList, sectionsData, setSectionsData, {})
    PEL_FIELD(int, resultsPercentage, setResultsPercentage, 0)
    PEL_FIELD(QString, sectionTitle, setSectionTitle, QStringLiteral("waiting to be set"))
    PEL_FIELD(QString, sectionDisplayName, setSectionDisplayName, QString())
    // Element n holds the n-th answered question of the running quiz; element 0 stays empty.
    PEL_FIELD(QList<QuestionStatePtr>, historicStates, setHistoricStates, {})
    PEL_FIELD(bool, questionAlreadyStarted, setQuestionAlreadyStarted, false)
    PEL_FIELD(QRectF, deviceSize, setDeviceSize, QRectF())
    PEL_FIELD(double, scaleFactorX, setScaleFactorX, std::numeric_limits<double>::quiet_NaN())
    PEL_FIELD(double, scaleFactorY, setScaleFactorY, std::numeric_limits<double>::quiet_NaN())
    PEL_FIELD(std::shared_ptr<CollectionOfBoardPapers>, OCRPapers, setOCRPapers, nullptr)
    PEL_FIELD(std::shared_ptr<CollectionOfBoardPapers>, AQAPapers, setAQAPapers, nullptr)
    PEL_FIELD(std::shared_ptr<CollectionOfBoardPapers>, EdexcelPapers, setEdexcelPapers, nullptr)
    PEL_FIELD(bool, sectionsDownloaded, setSectionsDownloaded, false)
    PEL_FIELD(bool, suddenDeath, setSuddenDeath, false)
    PEL_FIELD(bool, significantEventAble, setSignificantEventAble, true)
    PEL_FIELD(bool, saveResultToGraph, setSaveResultToGraph, true)
    // Class-dashboard user and activity ids of the extension; empty when none.
    PEL_FIELD(QString, zzishUser, setZzishUser, QString())
    PEL_FIELD(QString, zzishActivity, setZzishActivity, QString())
    PEL_FIELD(QString, zzishClassCode, setZzishClassCode, QStringLiteral("notSet"))
    PEL_FIELD(QJsonValue, assignmentData, setAssignmentData, QJsonValue(QJsonValue::Undefined))
    PEL_FIELD(bool, doingAssignment, setDoingAssignment, false)
    PEL_FIELD(QuestionStatePtr, presentState, setPresentState, std::make_shared<QuestionState>())

public:
    // True when the social-sharing extension offered Facebook at construction.
    bool facebookInitialised() const { return _facebookInitialised; }

private:
    std::unique_ptr<DataPersistence> _dataPersistence;
    std::unique_ptr<HTTPService> _httpService;
    std::unique_ptr<PastPaperLoader> _pastPapersLoader;
    bool _facebookInitialised = false;
};

#undef PEL_FIELD
