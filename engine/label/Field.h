// The field base class as far as it is built yet; the label subsystem builds the class in
// full on this base. The engine core sees a field only as `IField`.
#pragma once
#include "engine/core/labelif/IField.h"

class CField : public IField {};
