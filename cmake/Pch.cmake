# Precompiled headers: the standard library, Qt and QCoro headers most units
# include, parsed once per set of flags instead of once per unit. A target that
# shares another's flags reuses its header (GCC refuses, and -Winvalid-pch
# says so, when they differ).
option(TELVIO_PCH "Precompile the common Qt, QCoro and standard headers" ON)

set(TELVIO_PCH_BASE
  <algorithm> <chrono> <functional> <memory> <optional> <stdexcept> <vector>
  <QByteArray> <QDateTime> <QDir> <QFile> <QHash> <QJsonArray> <QJsonDocument>
  <QJsonObject> <QJsonValue> <QList> <QLoggingCategory> <QObject> <QPointer>
  <QRegularExpression> <QString> <QStringList> <QTimer> <QUrl> <QVariant>
  <QNetworkAccessManager> <QNetworkReply>
  <qcoro/qcorotask.h> <qcoro/qcorosignal.h>)
set(TELVIO_PCH_TESTE <QSignalSpy> <QTemporaryDir> <QTest>)
set(TELVIO_PCH_UI <QQmlEngine> <QQuickItem> <QQuickWindow> <qqmlregistration.h>)

# telvio_pch(<target> <list>...): <target> precompiles the named header lists.
function(telvio_pch target)
  if(NOT TELVIO_PCH)
    return()
  endif()
  set(headers "")
  foreach(list ${ARGN})
    list(APPEND headers ${TELVIO_PCH_${list}})
  endforeach()
  target_precompile_headers(${target} PRIVATE ${headers})
endfunction()

# telvio_pch_reuse(<target> <from>): <target> has <from>'s flags and uses its header.
function(telvio_pch_reuse target from)
  if(TELVIO_PCH)
    target_precompile_headers(${target} REUSE_FROM ${from})
  endif()
endfunction()
