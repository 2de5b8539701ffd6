#pragma once

#include <QColor>
#include <QDialog>
#include <QList>
#include <QString>

#include <array>
#include <functional>
#include <optional>

class QCheckBox;
class QGridLayout;
class QVBoxLayout;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

// "Options": the program-wide preferences of section Settings and the list of named network
// machines. OK saves and closes, Apply saves and stays, Cancel closes without saving; adding
// and deleting a machine take effect at once.
class frmOptions : public QDialog
{
    Q_OBJECT
public:
    explicit frmOptions(QWidget *parent = nullptr);

    // The background-picture sizer: lets the operator cut an area out of the picture at path
    // and saves it in the installation folder. nullopt when cancelled; on failure error is set.
    struct SizedImage
    {
        QString newname;
        double newwidth = 0;
        double newheight = 0;
    };
    using ImageSizer = std::function<std::optional<SizedImage>(QWidget *owner, const QString &path, QString *error)>;
    static void setImageSizer(ImageSizer sizer);

    void LoadOptions();
    // Checks, then writes; false (nothing written) when a value was refused.
    bool SaveOptions();
    void SetUnitCaptions();
    void FillImageList();
    void LoadImagePlacement();
    void FillMachineList();

    void cmdOK_Click();
    void cmdApply_Click();
    void picColor_Click(int index);
    void cmdImport_Click();
    void cmdAdd_Click();
    void cmdDelete_Click();

    // The colour swatch i shows.
    QColor colour(int index) const;

    // Filled by the add-machine dialog: the machine just added, "" when none was.
    QString newMachine;
    QString newIP;

    QTabWidget *tbsOptions;
    QWidget *picOptions0;
    QLineEdit *txtEditorLeft, *txtEditorTop, *txtEditorWidth, *txtEditorHeight, *txtGridSpacing;
    std::array<QPushButton *, 6> picColor {};
    QLineEdit *txtLineWidth;
    QComboBox *cmbBackground;
    QPushButton *cmdImport;
    QLineEdit *txtImageX, *txtImageY, *txtImageWidth, *txtImageHeight;
    QComboBox *cmbFixture;
    std::array<QRadioButton *, 5> optComPort {};
    QComboBox *cmbNetwork;
    QPushButton *cmdAdd, *cmdDelete;
    QLineEdit *txtUnits, *txtUnitsFormat, *txtDefaultTextSize, *txtReflen;
    QCheckBox *chkPromptMove, *chkUseImageSize, *chkDontDownloadImages, *chkEnableProduction;
    QLabel *labProduction;
    QComboBox *cmbProduction;
    QCheckBox *chkDownloadAsTJB, *chkZarnFonts;
    // The ten labels whose captions carry the unit, in the order of Options::unitCaptions().
    std::array<QLabel *, 10> unitLabels {};
    QPushButton *cmdOK, *cmdCancel, *cmdApply;

signals:
    // Settings were saved by OK or Apply (the text-job editor repaints its preview).
    void applied();

private:
    void buildRows(QGridLayout *grid, QVBoxLayout *below);
    void setColour(int index, const QColor &colour);
    static void fillCombo(QComboBox *combo, const QStringList &items, const QString &text);

    // The control of each option, in the order of Options::fields().
    QList<QWidget *> m_controls;
};
