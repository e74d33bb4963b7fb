#pragma once
// The single-line in-house edit, with the number limits.
#include "controls/OrvEditBase.h"

class TOrvCustomEdit : public TOrvEditBase<QLineEdit> {
    Q_OBJECT
public:
    explicit TOrvCustomEdit(QWidget* parent = nullptr);

    double MaxNumber() const { return FMaxNumber; }
    void SetMaxNumber(double value) { FMaxNumber = value; }
    // Stored only: no filter reads it.
    double MinNumber() const { return FMinNumber; }
    void SetMinNumber(double value) { FMinNumber = value; }

    // The text as a rounded number (0 when unreadable); writing needs NumbersOnly.
    std::int32_t AsInteger() const;
    void SetAsInteger(std::int32_t value);
    // The text as an SQL literal, or unchanged while NumbersOnly is on.
    QString AsSQLValue() const;

    bool AutoSize() const { return FAutoSize; }
    void SetAutoSize(bool value) { FAutoSize = value; }

protected:
    TInputFilterOptions FilterOptions() const override;

private:
    double FMaxNumber = 0, FMinNumber = 0;
    bool FAutoSize = true;
};
