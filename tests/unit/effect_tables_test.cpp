// The obj entries of the effect and panel kinds: their fields in the order
// they are registered, each with the type of the member it binds (f float,
// i int, b bool, s text, m method), so that the 3D particle number reads as a
// float and the hair's as an int, and a text panel has no text field but a
// method. (The 2D particle systems' entries are checked with the scene kinds'.)
#include <gtest/gtest.h>

#include <string>

#include "hair.hpp"
#include "panel.hpp"
#include "particle.hpp"
#include "table_layout_support.hpp"
#include "textpanel.hpp"

namespace {

template <class Element>
std::string published() {
    return tablelayout::published<Element>("e", true);
}

}  // namespace

TEST(EffectTables, FieldsInRegistrationOrderWithTheirTypes) {
    const std::string rgba = "{r:f g:f b:f a:f}";
    const std::string xyz = "{x:f y:f z:f}";
    const std::string xy = "{x:f y:f}";
    const struct {
        const char* kind;
        std::string got, wanted;
    } cases[] = {
        {"hair", published<Hair>(),
         "visible:b setObject:m loadWindMap:m loadDensityMap:m name:s curl:f stiffness:f number:i width:f "
         "length:f windVelocity" +
             xyz + " windPower" + xyz + " colorBase" + rgba + " colorBaseRandom" + rgba + " colorTip" + rgba +
             " colorTipRandom" + rgba},
        {"3D particles", published<Particle>(),
         "life:f lifeRandom:f number:f type:s name:s orient:s ratio:f visible:b load:m on:b thickness:f color" + rgba +
             " colorRandom" + rgba + " area" + xyz + " pos" + xyz + " velocity" + xyz + " velocityRandom" + xyz +
             " scale" + xyz + " scaleBias" + xyz + " scaleRandom" + xyz + " velocityJitterFreq" + xyz +
             " velocityJitterAmp" + xyz},
        {"image panel", published<Panel>(),
         "load:m loadMouseover:m enableMouseover:m disableMouseover:m scissor:m scissorOff:m name:s "
         "mouseoverFade:f mouseover:b percent:b center:b keepAspectRatio:b visible:b clickable:b smartCenter:f "
         "color" +
             rgba + " pivot" + xy + " scale" + xy + " pos" + xyz + " rot{z:f}"},
        {"text panel", published<TextPanel>(),
         "font:m scissor:m name:s text:m percent:b center:b mouseover:b keepAspectRatio:b smartCenter:f visible:b "
         "clickable:b align:s color" +
             rgba + " scale" + xy + " pos" + xyz},
    };
    for (const auto& c : cases) EXPECT_EQ(c.got, c.wanted) << c.kind;
}
