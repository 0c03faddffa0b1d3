#include "core/threshold.h"

#include "app/velmar.h"
#include "core/forms.h"
#include "core/numtext.h"
#include "core/state.h"
#include "dialogs/form2.h"

namespace quintar {

double VoltScale = 0;
double ThresholdOffset = 0;
int32_t VoltDivisor = 0;

LevelScale LevelScaleFor(uint8_t laneMode)
{
    if (laneMode == 0)
        return {136, 15100000.0 / 255.0 * 2.45 / 3.1, 39, 104};
    return {128, 50000, 0, 255};
}

std::string ThresholdVoltageText(int position, double zero, double scale)
{
    const bool negative = position > zero;
    const double m = (negative ? position - zero : zero - position) * scale / 1000.0;
    const std::string magnitude = m < 999.9 ? Format(m, "###.##") + "mV" : Format(m / 1000.0, "###.##") + "V";
    return negative ? "-" + magnitude : magnitude;
}

void InitThresholdScroll() { DefaultForm<Form2>().VScroll2[0].setValue(ThresholdPos[0]); }

void ShowThresholdVoltage(int g)
{
    if (g < 0 || g > 2)
        return;
    Form2 &params = DefaultForm<Form2>();
    Velmar &main = DefaultForm<Velmar>();
    // A range change that moves a bar runs its change handler, which may
    // come back here; the working values are therefore set afresh below.
    const LevelScale group = LevelScaleFor(PodMode[2 * g]);
    tk::ScrollBar &bar = params.VScroll2[g];
    bar.setMax(group.max);
    bar.setMin(group.min);
    // The board mode dialog gives its level bar g the same range
    // (LevelScaleFor) when it shows the levels.
    const LevelScale lane0 = LevelScaleFor(PodMode[0]);
    main.VScroll1->setMax(lane0.max);
    main.VScroll1->setMin(lane0.min);

    ThresholdOffset = group.zero;
    VoltScale = group.step;
    VoltDivisor = 1000;
    const std::string text = ThresholdVoltageText(params.VScroll2[g].Value(), ThresholdOffset, VoltScale);
    params.Label1[g].setCaption(text);
    if (g == 0)
        main.Text1->setText(text);
}

void SetVoltageScale(int channel)
{
    static const double kFactor[17] = {1,    2,    5,    10,    20,    50,    100,    200,   500,
                                       1000, 2000, 5000, 10000, 20000, 50000, 100000, 200000};
    if (channel >= 0 && channel <= 50 && VoltCode[channel] <= 16)
        VoltScale = 400 * kFactor[VoltCode[channel]];
    if (channel >= 36 && channel <= 39)
        VoltScale = 50000;
}

} // namespace quintar
