/*
 * Hands the exception to the file layer and returns its wording.
 */
#include "FailureReason.h"

#include "FileLayer.h"

namespace Toolkit {

std::string FailureReason(const std::exception& failure)
{
    return FileLayer::FailureReason(failure);
}

}  // namespace Toolkit
