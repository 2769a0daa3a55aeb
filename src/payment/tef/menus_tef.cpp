#include "payment/tef/menus_tef.h"

#include "common/estado.h"
#include "common/mensagens.h"
#include "common/operador.h"
#include "payment/tef/configuracao_tef.h"
#include "payment/tef/frmtef_menus.h"
#include "payment/tef/painel_tef.h"
#include "payment/tef/tef_dedicada.h"
#include "payment/tef/tef_discado.h"
#include "registry/formas/formas_pagamento.h"

#include <QDir>
#include <QPointer>

namespace {

const QString ConsultaCheque = QStringLiteral("Consulta discada de cheques");

template <class M>
M& exiba(M& menu, QPointer<TfrmTEF_Menu>& forma, const char* nome) {
    if (!forma) {
        forma = new TfrmTEF_Menu(menu, QString::fromLatin1(nome));
        forma->setAttribute(Qt::WA_DeleteOnClose);
    }
    menu.exiba();
    operador().exibaNaoModal(*forma, QString::fromLatin1(nome));
    return menu;
}

void crie(const GerenciadorTEF& g) {
    QDir().mkpath(g.req);
    QDir().mkpath(g.resp);
}

}  // namespace

void MenuTEF::exiba() {
    monteLinhas();
    selecionada_ = 0;
    botoes_ = true;
    aberto_ = true;
    mudou();
}

void MenuTEF::selecione(int linha) {
    if (linha < 0 || linha >= linhas_.size()) return;
    selecionada_ = linha;
    mudou();
}

bool MenuTEF::FormKeyDown(int tecla, Qt::KeyboardModifiers modificadores) {
    if (tecla == Qt::Key_F4 && (modificadores & (Qt::ControlModifier | Qt::AltModifier))) return true;
    if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
        execute();
        return true;
    }
    if (tecla == Qt::Key_Escape) {
        feche();
        return true;
    }
    if (tecla >= Qt::Key_1 && tecla <= Qt::Key_4) {
        selecione(tecla - Qt::Key_1);
        return true;
    }
    return false;
}

void MenuTEF::execute() {
    if (selecionada_ < 0 || selecionada_ >= linhas_.size()) {
        selecione(0);
        return;
    }
    botoes_ = false;
    mudou();
    if (!executeLinha(linhas_[selecionada_])) {
        botoes_ = true;
        mudou();
    }
}

void MenuTEF::feche() {
    aberto_ = false;
    mudou();
}

SelecaoTipoTEF::SelecaoTipoTEF() {
    titulo_ = QStringLiteral("   Transferência eletrônica de fundos - Administrativo");
    instrucao_ = QStringLiteral("Selecione o tipo de TEF desejado:");
}

void SelecaoTipoTEF::monteLinhas() { linhas_ = {QStringLiteral("TEF Dedicada"), QStringLiteral("TEF Discada")}; }

bool SelecaoTipoTEF::executeLinha(const QString& linha) {
    if (linha == QLatin1String("TEF Dedicada")) {
        feche();
        TfrmTEFDedicada_Main::ExecuteFuncaoAdministrativa();
        return true;
    }
    if (linha == QLatin1String("TEF Discada")) {
        feche();
        TfrmTEF_Comandos_Execute();
        return true;
    }
    return false;
}

ComandosTEF::ComandosTEF() {
    titulo_ = QStringLiteral("   Transferência eletrônica de fundos");
    instrucao_ = QStringLiteral("Selecione a opção desejada :");
}

void ComandosTEF::monteLinhas() {
    linhas_ = {ConsultaCheque};
    for (const QString& comunicacao : ListeComunicacoesFormasPagamento()) {
        if (comunicacao == QLatin1String("2")) linhas_ << QStringLiteral("TEF_DIAL - Redecard, Visa");
        else if (comunicacao == QLatin1String("3")) linhas_ << QStringLiteral("TEF_DISC - TecBan");
        else if (comunicacao == QLatin1String("4")) linhas_ << QStringLiteral("AUTTAR");
    }
}

bool ComandosTEF::executeLinha(const QString& linha) {
    const ConfiguracaoTEF& c = configuracaoTEF();
    const QString texto = linha.toUpper();
    if (texto.startsWith(QLatin1String("CONSULTA DISCADA DE CHEQUE"))) {
        crie(c.TecBan);
        TEFDisc_ConsultaCheque(c.Timeout, c.TecBan.resp, c.TecBan.req, PastaTEF(), {}, Valor());
    } else if (texto.startsWith(QLatin1String("TEF_DIAL -"))) {
        crie(c.Redecard);
        TEFDisc_FuncaoAdministrativa(PastaTEF(), c.Redecard.req, c.Redecard.resp, c.Timeout);
    } else if (texto.startsWith(QLatin1String("TEF_DISC -"))) {
        crie(c.TecBan);
        TEFDisc_FuncaoAdministrativa(PastaTEF(), c.TecBan.req, c.TecBan.resp, c.Timeout);
    } else if (texto.startsWith(QLatin1String("AUTTAR"))) {
        const GerenciadorTEF auttar = GerenciadorFixo(4);
        crie(auttar);
        TEFDisc_FuncaoAdministrativa(PastaTEF(), auttar.req, auttar.resp, c.Timeout);
    } else {
        return false;
    }
    TEFOcultarMensagem();
    feche();
    return true;
}

SelecaoTipoTEF& TfrmTEF_SelecaoTIPO_Execute() {
    static SelecaoTipoTEF menu;
    static QPointer<TfrmTEF_Menu> forma;
    return exiba(menu, forma, "TfrmTEF_SelecaoTIPO");
}

ComandosTEF& TfrmTEF_Comandos_Execute() {
    static ComandosTEF menu;
    static QPointer<TfrmTEF_Menu> forma;
    return exiba(menu, forma, "TfrmTEF_Comandos");
}

void AbraModuloTEF() {
    const bool dedicada = frmMain().TEFDedicadaAtiva;
    const bool discada = configuracaoTEF().TEFDiscadaAtiva;
    if (dedicada && discada) TfrmTEF_SelecaoTIPO_Execute();
    else if (discada) TfrmTEF_Comandos_Execute();
    else if (dedicada) TfrmTEFDedicada_Main::ExecuteFuncaoAdministrativa();
    else MostreInformacao(QStringLiteral("Opção de TEF desativada!"));
}
