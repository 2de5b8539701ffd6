#pragma once

#include "process/ui/pointlistwindow.h"

class FieldRows;
class QCheckBox;
class QGroupBox;
class QLineEdit;
class QRadioButton;

// "Fixture": the fields of the chosen fixture type with its picture or, for Custom, the point
// list with the clone generator and the manual path, on the named-file shell. Its rows come from
// the fixture's field table.
class frmFixture : public PointListWindow
{
    Q_OBJECT
public:
    explicit frmFixture(Shell &shell, QWidget *parent = nullptr);

    // The fields as the window holds them, in table order, and the point list.
    const FieldsAndPoints &fixture() { return doc().record(); }
    // The generator's boxes taken as they stand; an error is shown, nothing changes, the box
    // it names goes to refusedBox (GridBoxes order) and the result is false.
    bool generate(const PointPaths::GridBoxes &boxes, int *refusedBox = nullptr);

    QRadioButton *optType[5];
    QLineEdit *txtRows, *txtCols, *txtRowDist, *txtColDist, *txtDiameter, *txtRotaryLength, *txtSides, *txtFlat,
        *txtOffsetX, *txtOffsetY, *txtIndexLength, *txtSkipPos, *txtStartCommand, *txtEndCommand, *txtStartPosition,
        *txtEndPosition;
    QRadioButton *optRotaryX, *optRotaryY;
    QCheckBox *chkTemplate;
    QGroupBox *fraClone, *fraRotary, *fraIndex, *fraSkip, *fraCommands;
    QLabel *labPos;
    QPushButton *cmdGenerate;

protected:
    void showContent() override;
    void drawfixture() override;

private:
    FixtureDocument &doc() { return static_cast<FixtureDocument &>(document()); }
    void collect();
    void typeLayout();
    void askGenerate();
    int type() const;

    FieldRows *m_rows;
};
