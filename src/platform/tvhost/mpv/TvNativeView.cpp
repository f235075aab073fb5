#include "platform/tvhost/mpv/TvNativeView.h"

#include "motor/VideoMpv.h"
#include "platform/tvhost/AnfitriaoTv.h"
#include "platform/tvhost/mpv/ReprodutorMpv.h"

#include <QLoggingCategory>

namespace telvio {
namespace {
Q_LOGGING_CATEGORY(lcVista, "telvio.tvhost.vista")
}

TvNativeView::TvNativeView(QQuickItem* parent) : QQuickItem(parent)
{
    setActiveFocusOnTab(false);
    setAcceptedMouseButtons(Qt::NoButton);
    setAcceptHoverEvents(false);
    setAcceptTouchEvents(false);
}

TvNativeView::~TvNativeView()
{
    // The player stops first: a load still waiting for the picture's surface
    // then ends there instead of starting once the surface goes.
    if (m_viewId >= 0)
        anfitriaoTv::fecharVista(m_viewId);
    delete m_video.data();
}

bool TvNativeView::naJanela() const
{
    return m_video && m_video->naJanela();
}

void TvNativeView::definirViewType(const QString& tipo)
{
    if (tipo == m_viewType)
        return;
    m_viewType = tipo;
    emit viewTypeChanged();
}

void TvNativeView::definirCreationParams(const QVariantMap& parametros)
{
    if (parametros == m_creationParams)
        return;
    m_creationParams = parametros;
    emit creationParamsChanged();
}

void TvNativeView::definirEmbedding(const QString& embedding)
{
    if (embedding == m_embedding)
        return;
    m_embedding = embedding;
    emit embeddingChanged();
}

void TvNativeView::componentComplete()
{
    QQuickItem::componentComplete();
    if (m_viewType != QLatin1String(anfitriaoTv::kTipoVista)) {
        qCWarning(lcVista).noquote() << "no native view of type" << m_viewType;
        return;
    }
    // Created once, with the parameters it has now, as a platform view is.
    m_viewId = anfitriaoTv::abrirVista(ParametrosVista::de(m_creationParams, m_embedding));
    if (auto* reprodutor = dynamic_cast<ReprodutorMpv*>(anfitriaoTv::reprodutor(m_viewId))) {
        auto* video = new VideoMpv(this);
        video->setSize(size());
        // Stays visible at any size, the 2 x 2 of a view not yet ready
        // included: Qt Quick draws no hidden item, and the first frame is
        // only reported once one was drawn.
        video->setEnabled(false);
        m_video = video;
        connect(video, &VideoMpv::naJanelaMudou, this, &TvNativeView::naJanelaMudou);
        reprodutor->ligarImagem(video);
    }
    emit created(m_viewId);
}

void TvNativeView::geometryChange(const QRectF& nova, const QRectF& antiga)
{
    QQuickItem::geometryChange(nova, antiga);
    if (m_video)
        m_video->setSize(nova.size());
}

} // namespace telvio
