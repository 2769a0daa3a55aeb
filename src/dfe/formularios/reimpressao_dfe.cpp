#include "dfe/formularios/reimpressao_dfe.h"

#include "common/campos.h"
#include "common/estado.h"
#include "common/mensagens.h"
#include "common/operador.h"
#include "common/texto.h"
#include "common/valores.h"
#include "dfe/fila/comprovante_dfe.h"
#include "dfe/fila/configuracao_dfe.h"
#include "dfe/fila/dfe_main.h"
#include "dfe/externo/biblioteca_dfe.h"
#include "dfe/formularios/frmdfe_definicaomodeloimpressao.h"
#include "dfe/nfce/danfe_nfce.h"
#include "dfe/sat/cfe_sat.h"
#include "dfe/sat/extrato_sat.h"

namespace {

QImage qrCodeDoDocumento(const DadosDFe& d) {
    if (d.tipo() == TipoDFe::SAT) {
        const QStringList l = SAT_ReturnDadosXml(d.XML_RETORNO);
        if (l.isEmpty()) return {};
        const auto v = [&](const char* chave) { return ReturnRestoItemPrefixo(l, QString::fromLatin1(chave)).trimmed(); };
        QString total = v("CFE.TOTAL.VCFE=");
        total.replace(u'.', u',');
        const QDateTime emissao =
            QDateTime::fromString(v("CFE.IDE.DEMI=") + u' ' + v("CFE.IDE.HEMI="), QStringLiteral("yyyyMMdd HHmmss"));
        return NFCe_ImagemQRCode(SAT_TextoQRCode(ReturnSoDigitos(v("CFE.INFCFE.ID=")), v("CFE.DEST.CNPJCPF="),
                                                 v("CFE.IDE.ASSINATURAQRCODE="), TextoToValor4Dec(total), emissao));
    }
    if (d.tipo() != TipoDFe::NFCe) return {};
    const QString xml = d.TP_EMIS == 9 ? d.XML_PEDIDO : d.XML_RETORNO;
    const QString texto =
        ReturnRestoItemPrefixo(bibliotecaDFe().ReturnDadosXml(xml), QStringLiteral("NFE.INFNFESUPL.QRCODE=")).trimmed();
    return texto.isEmpty() ? QImage() : NFCe_ImagemQRCode(texto);
}

// A row's number; -1 when it is not one.
int numeroDaLinha(int linha) {
    bool ok = false;
    const int numero = DefinicaoModeloImpressao::Opcoes().value(linha).numero.toInt(&ok);
    return ok ? numero : -1;
}

}  // namespace

const QList<DefinicaoModeloImpressao::Opcao>& DefinicaoModeloImpressao::Opcoes() {
    static const QList<Opcao> opcoes = {{QStringLiteral("1"), QStringLiteral("COMPLETO")},
                                        {QStringLiteral("2"), QStringLiteral("RESUMIDO (ECOLÓGICO)")},
                                        {QStringLiteral("3"), QStringLiteral("VISUALIZAÇÃO EM PDF")}};
    return opcoes;
}

DefinicaoModeloImpressao::DefinicaoModeloImpressao(bool nfe, int preselecionado, bool contingencia)
    : Contingencia(contingencia) {
    // The station prints its receipts: an NF-e's complete receipt is its PDF, so its reprint
    // starts on the printed summary.
    if (nfe) Selecionada = 1;
    if (preselecionado > 0)
        for (int i = 0; i < Opcoes().size(); ++i)
            if (Opcoes()[i].numero.startsWith(QString::number(preselecionado))) {
                Selecionada = i;
                break;
            }
}

void DefinicaoModeloImpressao::Selecione(int linha) {
    if (linha >= 0 && linha < Opcoes().size()) Selecionada = linha;
}

void DefinicaoModeloImpressao::bListaSelecaoEnter() {
    if (PainelVia) return btnOkClick();
    ValorRetorno = 0;
    if (Contingencia) {
        PainelVia = true;
        ViaSelecionada = 1;
        return;
    }
    Resultado = numeroDaLinha(Selecionada);
}

void DefinicaoModeloImpressao::btnOkClick() {
    ValorRetorno = ViaSelecionada == 2 ? 2 : 1;
    PainelVia = false;
    Resultado = numeroDaLinha(Selecionada);
}

void DefinicaoModeloImpressao::Escape() {
    if (PainelVia) PainelVia = false;
    else Resultado = -1;
}

void DefinicaoModeloImpressao::bListaSelecaoKeyPress(QChar tecla) {
    if (PainelVia) return;
    const int total = int(Opcoes().size());
    for (int passo = 1; passo <= total; ++passo) {
        const int linha = (Selecionada + passo) % total;
        if (Opcoes()[linha].numero.startsWith(tecla)) {
            Selecionada = linha;
            break;
        }
    }
    if (Opcoes()[Selecionada].numero == QString(tecla)) {
        ValorRetorno = 0;
        Resultado = numeroDaLinha(Selecionada);
    }
}

int ExibaReimpressaoDFe(int32_t id, int preselecionado, bool imprimir) {
    static bool aberto = false;
    if (aberto) return 0;
    aberto = true;
    EstadoMain& m = frmMain();
    m.ProcessandoAbrirSemBarra(QStringLiteral("Realizando a reimpressão, aguarde..."));
    const auto fim = [&](int opcao) {
        m.ProcessandoFechar();
        aberto = false;
        return opcao;
    };
    DadosDFe d;
    if (!DFe_RetorneDados(id, d)) {
        m.ProcessandoFechar();
        MostreErro(QStringLiteral("Erro SQL na listagem de registros da tabela \"DFE_MAIN\""));
        return fim(0);
    }
    const bool nfe = d.tipo() == TipoDFe::NFe;
    DefinicaoModeloImpressao regras(nfe, preselecionado, d.TP_EMIS == 9);
    regras.Titulo = QStringLiteral("   Impressão documento eletrônico ") + QString::number(d.NUMERONF);
    regras.QRCode = qrCodeDoDocumento(d);
    {
        TfrmDFE_DefinicaoModeloImpressao forma(regras);
        operador().exibaModal(forma, QString::fromLatin1(TfrmDFE_DefinicaoModeloImpressao::NomeForma));
    }
    const int opcao = regras.Resultado;
    if (opcao <= 0) return fim(0);
    if (imprimir) {
        ConfiguracaoDFe& config = configDFe();
        config.ExtratoCompleto = opcao != 2;
        // An NF-e's complete receipt is always its PDF; its summary is printed.
        const bool pdf = nfe ? config.ExtratoCompleto : opcao == 3;
        const int modo = pdf ? ModoComprovanteDFe::PDF : ModoComprovanteDFe::Imprimir;
        const int via = regras.ValorRetorno == 1   ? LayoutComprovanteDFe::ViaEstabelecimento
                        : regras.ValorRetorno == 2 ? LayoutComprovanteDFe::ViaConsumidor
                                                   : 0;
        QStringList texto;
        if (d.INDEXFIELD_DFE_CANCELAMENTO > 0) DFe_ImprimaComprovanteCancelamento(modo, id, texto);
        else DFe_ImprimaComprovante(modo, id, 1, texto, via, false);
    }
    return fim(opcao);
}

QImage DFe_CarregueQRCode(int32_t id) {
    DadosDFe d;
    return DFe_RetorneDados(id, d) ? qrCodeDoDocumento(d) : QImage();
}
