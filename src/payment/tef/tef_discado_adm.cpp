// The dial-up managers' administrative functions, the dial-up cheque consultation, the check that
// the managers answer, and the printing of their receipts.
#include "common/arquivo_texto.h"
#include "common/caminhos.h"
#include "common/dialogs/frmmytimerdialog.h"
#include "common/estado.h"
#include "common/mensagens.h"
#include "common/parada.h"
#include "common/texto.h"
#include "payment/tef/configuracao_tef.h"
#include "payment/tef/painel_tef.h"
#include "payment/tef/tef_dedicada.h"
#include "payment/tef/tef_discado.h"
#include "printers/impfiscal.h"

#include <QSet>

namespace {

QStringList linhasSimples(const char* operacao, int id) {
    return {LinhaIntpos(QStringLiteral("000-000"), QString::fromLatin1(operacao)),
            LinhaIntpos(QStringLiteral("001-000"), QString::number(id)), LinhaIntpos(QStringLiteral("999-999"), QStringLiteral("0"))};
}

bool semImpressora() { return frmMain().PortaECF <= 0 && !frmMain().ModoDFe(); }

uint16_t porta() { return uint16_t(std::max(0, frmMain().PortaECF)); }

void semGerenciador() {
    TEFMostrarMensagem(TEFDisc_MensagemErro(ResultadoTEFDiscada::GerenciadorInativo), {});
    MostreInformacao(TEFDisc_MensagemErro(ResultadoTEFDiscada::GerenciadorInativo));
}

}  // namespace

int TEFDisc_FuncaoAdministrativa(const QString&, const QString& reqDado, const QString& respDado, int espera) {
    const QString req = comBarra(reqDado), resp = comBarra(respDado);
    if (TEFDisc_RecupereTransacaoAnterior(req, resp, espera) != ResultadoTEFDiscada::Ok) return ResultadoTEFDiscada::Ok;
    const int id = TEFDisc_ProximoID();
    TEFMostrarMensagem(QStringLiteral("Chamando gerenciador padrão para funções administrativas, aguarde..."), {});
    TEFDisc_GraveRequisicao(req, linhasSimples("ADM", id));
    TEFMostrarMensagem(QStringLiteral("Função Administrativa - aguardando resposta do gerenciador..."), {});
    int resultado = ResultadoTEFDiscada::GerenciadorInativo;
    if (TEFDisc_AguardeStatusDe(resp, id, espera)) resultado = TEFDisc_ProcesseResposta(resp, req, id);
    else semGerenciador();
    TEFDisc_LimpeResposta(req, resp);
    return resultado;
}

bool TEFDisc_ConsultaCheque(int espera, const QString& respDado, const QString& reqDado, const QString&, const QString&, Valor) {
    const QString req = comBarra(reqDado), resp = comBarra(respDado);
    // What an earlier exchange left in the reply folder is settled first, never read as this
    // consultation's answer.
    if (TEFDisc_RecupereTransacaoAnterior(req, resp, espera) != ResultadoTEFDiscada::Ok) return false;
    const int id = TEFDisc_ProximoID();
    TEFMostrarMensagem(QStringLiteral("Solicitando consulta de cheque discada, aguarde..."), {});
    TEFDisc_GraveRequisicao(req, linhasSimples("CHQ", id));
    TEFMostrarMensagem(QStringLiteral("Aguardando resposta da consulta..."), {});
    bool aprovado = false;
    RespostaLidaTEF lida = RespostaLidaTEF::SemResposta;
    if (!TEFDisc_AguardeStatusDe(resp, id, espera)) {
        semGerenciador();
    } else if ((lida = TEFDisc_LeiaRespostaDe(resp, id, espera)) == RespostaLidaTEF::SemResposta) {
        TEFMostrarMensagem(QStringLiteral("NÃO APROVADO!"), QStringLiteral("Consulta não realizada!"));
        MostreInformacao(QStringLiteral("NÃO APROVADO!\rConsulta não realizada!"));
    } else if (lida == RespostaLidaTEF::Recusada) {
        TEFMostrarMensagem(TEFDisc_MensagemErro(ResultadoTEFDiscada::RespostaInvalida), {});
        MostreInformacao(TEFDisc_MensagemErro(ResultadoTEFDiscada::RespostaInvalida));
    } else {
        struct Codigo {
            const char* codigo;
            const char* primeiro;
            const char* segundo;
            const char* aviso;  // nullptr: the second text
        };
        static const Codigo codigos[] = {
            {"P1", "APROVADO!", "Cheque OK!", nullptr},
            {"P2", "NÃO APROVADO!", "Cheque Sustado!", nullptr},
            {"P3", "NÃO APROVADO!", "Solicitar Desbloqueio do Cheque!", nullptr},
            {"P4", "NÃO APROVADO!", "Conta Encerrada!", nullptr},
            {"P5", "NÃO APROVADO!", "Conta Inválida!", nullptr},
            {"P6", "NÃO APROVADO!", "Agência Inválida!", nullptr},
            {"P7", "NÃO APROVADO!", "Número de Cheque Inválido!", nullptr},
            {"P8", "NÃO APROVADO!", "Não Consta CCF/TecBan!", nullptr},
            {"R1", "Cheque OK - Consta CCF/TecBan!", "", "Cheque OK Consta CCF/TecBan!"},
            {"R2", "NÃO APROVADO!", "Cheque Sustado - Consta CCF/TecBan!", "Cheque Sustado Consta CCF/TecBan!"},
            {"R3", "NÃO APROVADO!", "Cheque Bloqueado - Consta CCF/TecBan!", "Cheque Bloqueado Consta CCF/TecBan!"},
            {"R4", "NÃO APROVADO!", "Conta Encerrada - Consta CCF/TecBan!", nullptr},
            {"R5", "NÃO APROVADO!", "Consta CPF/TecBan!", nullptr},
            {"R6", "NÃO APROVADO!", "CGC/CPF Inválido!", nullptr},
        };
        const QString codigo = TEFDisc_Campo(QStringLiteral("030-000")).trimmed();
        const Codigo* achado = nullptr;
        for (const Codigo& c : codigos)
            if (codigo == QLatin1String(c.codigo)) achado = &c;
        if (achado) {
            TEFMostrarMensagem(QString::fromUtf8(achado->primeiro), QString::fromUtf8(achado->segundo));
            MostreInformacao(QString::fromUtf8(achado->aviso ? achado->aviso : achado->segundo));
            aprovado = codigo == QLatin1String("P1");
        } else {
            TEFMostrarMensagem(QStringLiteral("NÃO APROVADO!"), QStringLiteral("Consulta não realizada!"));
        }
    }
    MostreInformacao(QStringLiteral("OK!"));
    TEFDisc_LimpeResposta(req, resp);
    return aprovado;
}

bool TEFDisc_GerenciadorAtivo(const QString& req, const QString& resp, int espera) {
    const int id = TEFDisc_ProximoID();
    TEFDisc_GraveRequisicao(comBarra(req), linhasSimples("ATV", id));
    // An earlier request's status left in the folder is no answer to this one.
    return TEFDisc_AguardeStatusDe(comBarra(resp), id, espera);
}

bool TEFDisc_VerifiqueGerenciadores() {
    const ConfiguracaoTEF& c = configuracaoTEF();
    const struct {
        const GerenciadorTEF& g;
        const char* aviso;
    } gerenciadores[] = {
        {c.VisaNet, "ATENÇÃO\rO GERENCIADOR PADRÃO VISANET (TEF_DIAL) para realização de TEF está INATIVO!\rCOMUNIQUE "
                    "IMEDIATAMENTE AO GERENTE RESPONSÁVEL!"},
        {c.TecBan, "ATENÇÃO\rO GERENCIADOR PADRÃO TECBAN (TEF_DISC) para realização de TEF está INATIVO!\rCOMUNIQUE "
                   "IMEDIATAMENTE AO GERENTE RESPONSÁVEL!"},
        {c.Redecard, "ATENÇÃO\rO GERENCIADOR PADRÃO REDECARD (TEF_DIAL) para realização de TEF está INATIVO!\rCOMUNIQUE "
                     "IMEDIATAMENTE AO GERENTE RESPONSÁVEL!"},
    };
    QSet<QString> verificadas;
    for (const auto& g : gerenciadores) {
        if (!g.g.ativo || verificadas.contains(g.g.req.toUpper())) continue;
        verificadas.insert(g.g.req.toUpper());
        while (!TEFDisc_GerenciadorAtivo(g.g.req, g.g.resp, c.Timeout) && !ParadaSolicitada())
            MostreInformacao(QString::fromUtf8(g.aviso));
    }
    return true;
}

bool TEF_ReimprimaComprovante(const QStringList& linhas) {
    if (semImpressora()) return true;
    QString mensagem;
    if (!frmMain().ModoDFe()) {
        ImpFiscal_FechaComprovanteNaoFiscalVinculado(porta(), mensagem);
        PausaTEF(3000);
    }
    const uint16_t r = ImprimaRelatorioGerencial(porta(), linhas, configuracaoTEF().CopiasComprovante, mensagem);
    // On the receipt printer too a reprint that did not print is no receipt to confirm on.
    if (r == 0) return true;
    if (!mensagem.isEmpty()) MostreMensagem(mensagem);
    return false;
}

bool TEFDisc_ImprimaComprovante(const QString& arquivo) {
    if (semImpressora()) return true;
    QStringList linhas;
    CarregueArquivoTexto(arquivo, linhas);
    const int colunas = frmMain().ColunasECF;
    for (QString& l : linhas) l = (l + QString(50, ' ')).left(colunas);
    EstadoMain& e = frmMain();
    e.ProcessandoFechar();
    e.MostrarStatus(QStringLiteral("Comunicando com a impressora, aguarde..."));
    QString mensagem;
    const uint16_t r = ImprimaRelatorioGerencial(porta(), linhas, configuracaoTEF().CopiasComprovante, mensagem);
    if (r == 0) return true;
    if (!mensagem.isEmpty()) MostreMensagem(mensagem);
    for (;;) {
        EmitaBipe();
        if (MostreDialogoMensagem(QStringLiteral("ATENÇÃO"),
                                  QStringLiteral("ATENÇÃO\rOcorreu um erro de comunicação com a impressora fiscal ao imprimir o "
                                                 "comprovante de transação TEF! Deseja tentar imprimir novamente?"),
                                  mtWarning, 0, mrYes, mbYes | mbNo) != mrYes) {
            TEFOcultarMensagem();
            return false;
        }
        PausaTEF(5000);
        e.MostrarStatus(QStringLiteral("Imprimindo comprovante de transação, aguarde..."));
        if (TEF_ReimprimaComprovante(linhas)) return true;
    }
}
