#pragma once

#include <QWidget>

class QLabel;

namespace warmika {

class DatabaseError;
class PrimaryButton;

// What the program shows instead of its first screen when the data file
// cannot be used: what is wrong, with which file (its full path), what to do
// about it, and "Coba lagi", which tries the file again without a restart.
// Enter does the same as the button.
class DataFileScreen : public QWidget
{
    Q_OBJECT

public:
    explicit DataFileScreen(QWidget *parent = nullptr);

    void showProblem(const DatabaseError &problem);
    // While the file is tried again the button is off and says so.
    void setRetrying(bool retrying);

    // What to do about a problem of this kind, in the user's words.
    static QString adviceFor(const DatabaseError &problem);

Q_SIGNALS:
    void retryRequested();

private:
    QLabel *m_reason = nullptr;
    QLabel *m_advice = nullptr;
    QLabel *m_path = nullptr;
    QLabel *m_detail = nullptr;
    PrimaryButton *m_retry = nullptr;
};

} // namespace warmika
