/*
 * Carries a light's values in a one-vertex object record and measures its distance from the
 * current camera. Saving and sizing hand the light itself to the shared record helpers.
 */
#include "light.hpp"

#include "HelperLibMath.hpp"
#include "camera.hpp"
#include "currentScene.hpp"
#include "levelFile.hpp"
#include "objects.hpp"
#include "vectormath.hpp"

void Light::getObj(Object& record) const {
    fillRecordHead(record, spot ? RECORD_SPOT_LIGHT : RECORD_POINT_LIGHT, false, depth, name, pos, rot,
                   FloatVector3d{falloffStart, falloffStop, cone});
    Vertex values;
    values.pos = color;
    values.normal = FloatVector3d{intensity, umbra, shadow ? 1.0f : 0.0f};
    values.uv = FloatVector2d{spread, 0};
    // Emptied first, so a record used before still ends with the single vertex that vertexCount
    // states.
    record.vertices.clear();
    record.vertices.push_back(values);
    record.vertexCount = 1;
}

int Light::write(std::ostream* out) const { return writeAsObjectRecord(*this, out); }

int Light::size() const { return objectRecordSize(*this); }

float Light::distance() {
    const Camera* camera = currentCamera();
    // Without a current camera the distance reads 0.
    if (!camera) return 0;
    const FloatVector3d eye = toFloat(camera->pos);
    return math.distance(eye.x, eye.y, eye.z, pos.x, pos.y, pos.z);
}
