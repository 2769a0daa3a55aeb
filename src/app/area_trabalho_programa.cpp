#include "app/caixa_programa.h"
#include "app/frmmain.h"
#include "app/instalacao_costuras.h"
#include "closing/caixas/frmcaixas_abertos_list.h"
#include "common/area_trabalho.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLayout>
#include <QPointer>
#include <QTimer>

void InstaleCosturasComum(TfrmMain& principal) {
    // The open-registers list a module screen closed to take the area: it comes back when the
    // screen hands the area back with nothing else in it.
    static bool listaCaixasFechada = false;
    ServicosAreaTrabalho& s = servicosAreaTrabalho();
    s.exiba = [&principal](QWidget& tela, const QString& legenda, const QList<TeclaTela>& teclas) {
        QWidget* area = principal.areaModulos();
        if (!area || !principal.isVisible()) return false;
        const TfrmCaixas_Abertos_List* lista = TfrmCaixas_Abertos_List::instancia();
        if (lista && !lista->isHidden()) listaCaixasFechada = true;
        principal.FecharModulosAbertos(tela.objectName());
        // Flags before the first show: a widget of the area, not a window of its own.
        tela.setParent(area, Qt::Widget);
        area->layout()->addWidget(&tela);
        tela.show();
        tela.raise();
        tela.setFocus();
        principal.MostreModuloAtivo(legenda);
        // The side panel says what the keys do on this screen, not on the menu.
        QList<BotaoPainel> botoes;
        for (const TeclaTela& t : teclas)
            botoes << BotaoPainel{t.legenda, [alvo = QPointer<QWidget>(&tela), t] {
                                      if (!alvo) return;
                                      QKeyEvent aperto(QEvent::KeyPress, t.tecla, t.modificadores);
                                      QCoreApplication::sendEvent(alvo, &aperto);
                                  }};
        principal.MostrePainelTeclas(botoes);
        // A screen closed to make room puts the menu's keys back once the events settle: the
        // screen's come after it.
        QTimer::singleShot(0, &tela, [&principal, botoes] { principal.MostrePainelTeclas(botoes); });
        return true;
    };
    s.retangulo = [&principal] {
        QWidget* area = principal.areaModulos();
        if (!area || !principal.isVisible()) return QRect();
        return QRect(area->mapToGlobal(QPoint(0, 0)), area->size());
    };
    s.devolva = [&principal](QWidget& tela) {
        QWidget* area = principal.areaModulos();
        // A screen shown in a window of its own has nothing to give back.
        if (!area || tela.parentWidget() != area) return;
        area->layout()->removeWidget(&tela);
        tela.hide();
        principal.MostreModuloAtivo({});
        principal.MostrePainelTeclas({});
        bool outra = false;
        for (QWidget* w : area->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) outra = outra || (w != &tela && !w->isHidden());
        if (listaCaixasFechada && !outra) {
            listaCaixasFechada = false;
            AbraListaCaixas(principal);
        }
    };
}
