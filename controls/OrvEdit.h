#pragma once
// The edit placed on forms: the single-line edit with its properties published to the
// meta-object system, so hosts and tools can reach them by name.
#include "controls/OrvCustomEdit.h"

class TOrvEdit : public TOrvCustomEdit {
    Q_OBJECT
    Q_PROPERTY(bool AutoBiDI READ AutoBiDI WRITE SetAutoBiDI)
    Q_PROPERTY(bool RightToLeft READ RightToLeft WRITE SetRightToLeft)
    Q_PROPERTY(bool NoCopy READ NoCopy WRITE SetNoCopy)
    Q_PROPERTY(bool NoPaste READ NoPaste WRITE SetNoPaste)
    Q_PROPERTY(bool NoKashida READ NoKashida WRITE SetNoKashida)
    Q_PROPERTY(bool NoSpace READ NoSpace WRITE SetNoSpace)
    Q_PROPERTY(bool NumbersOnly READ NumbersOnly WRITE SetNumbersOnly)
    Q_PROPERTY(double MaxNumber READ MaxNumber WRITE SetMaxNumber)
    Q_PROPERTY(double MinNumber READ MinNumber WRITE SetMinNumber)
    Q_PROPERTY(int AsInteger READ AsInteger WRITE SetAsInteger)
    Q_PROPERTY(QString AsSQLValue READ AsSQLValue)
    Q_PROPERTY(QString LocalName READ LocalName)
    Q_PROPERTY(QString TextHint READ TextHint WRITE SetTextHint)
    Q_PROPERTY(QString TagStr READ TagStr WRITE SetTagStr)
    Q_PROPERTY(QString DataSource READ DataSource WRITE SetDataSource)
    Q_PROPERTY(QString DataField READ DataField WRITE SetDataField)
public:
    explicit TOrvEdit(QWidget* parent = nullptr);
};
