// The printer dialogue of the sale around the opening: the indicator, the status texts, the
// subtotal, a coupon left open in the printer, the fiscal day, the register's sales day and a
// Z reduction made by the printer on its own.
#include "coupon/abertura_cupom.h"

#include "common/calendario.h"
#include "common/caminhos.h"
#include "common/desktop.h"
#include "common/dialogs/frmmytimerdialog.h"
#include "common/estado.h"
#include "common/mensagens.h"
#include "common/texto.h"
#include "common/valores.h"
#include "coupon/cupom_registros.h"
#include "coupon/cupom_sql.h"
#include "coupon/estado_cupom.h"
#include "coupon/fechamento_cupom.h"
#include "coupon/grava_cupom.h"
#include "coupon/opn.h"
#include "coupon/venda_aberta.h"
#include "data/records/arquivo_registros.h"
#include "printers/estado_impressora_fiscal.h"
#include "printers/impfiscal.h"
#include "printers/status_ecf.h"

#include <QFile>

namespace {

uint16_t porta() { return uint16_t(frmMain().PortaECF); }

bool existeNosDados(const QString& nome) { return QFile::exists(encontreArquivo(frmMain().PastaDados, nome)); }

}  // namespace

bool ECF_CupomAbertoNaImpressora(TelaVendasCupom* tela, bool& falhou) {
    const int16_t modelo = frmMain().ModeloECF;
    falhou = false;
    bool aberto = false;
    if (modelo == ModeloECFCupom::MP20) {
        QString resposta;
        StComunicando(tela, 1);
        const uint16_t r = ImpFiscal_LeVariavel(porta(), QStringLiteral("17"), resposta);
        StComunicando(tela, 0);
        if (r != 0) {
            ImpFiscal_MostraErro(r);
            falhou = true;
            return false;
        }
        const uint8_t flags = resposta.isEmpty() ? 0 : uint8_t(resposta.at(0).unicode() & 0xFF);
        return ByteToBinario(flags).mid(7, 1) == QLatin1String("1");
    }
    if (modelo == ModeloECFCupom::BemaFI32) {
        StComunicando(tela, 1);
        ImpFiscal_DocumentoAberto(porta(), aberto);
        StComunicando(tela, 0);
        return aberto;
    }
    static const int16_t comLeitura[] = {2, 3, 5, 7, 8, 9, 10, 12, 15, 16, 23, 25, 27, 28};
    for (int16_t m : comLeitura) {
        if (m != modelo) continue;
        StComunicando(tela, 1);
        ImpFiscal_CupomFiscalAberto(porta(), aberto);
        StComunicando(tela, 0);
        return aberto;
    }
    return true;
}

// The printer's fiscal coupon coo that this till opened and no row names (stopped before the
// opening's header was written, or the printer's reply to it lost): the header the opening noted,
// with the printer's numbers. 1 with it in reg; 0 when it is not such a coupon (another document
// open, no header noted, or the coupon already stored); -1 when the printer or the database could
// not say.
namespace {

int abertoSemLinha(int32_t coo, RegCupom& reg) {
    RegCupom anotado;
    if (!AberturaPendente() || !AberturaAnotada(anotado) || anotado.leia<"NUMERO_COO">() != 0) return 0;
    bool fiscal = false;
    if (ImpFiscal_CupomFiscalAberto(porta(), fiscal) != 0) return -1;
    if (!fiscal) return 0;
    anotado.grave<"INDEXFIELD">(0);
    anotado.grave<"NUMERO_COO">(coo);
    const int32_t ccf = ReturnNumeroCCF();
    anotado.grave<"NUMERO_CCF">(ccf > 0 ? ccf : coo);
    ECF_AtualizeContadores();
    anotado.grave<"DATA_MOVIMENTO">(QString::number(estadoImpressoraFiscal().DataMovimentoECF).left(6));
    anotado.grave<"NUMERO_REDUCAO">(QString::number(estadoCupom().NumeroReducaoECF).left(4));
    const int32_t gravado = ReturnChaveCupomGravado(anotado);
    if (gravado < 0) return -1;
    if (gravado > 0) return 0;
    reg = anotado;
    return 1;
}

}  // namespace

void StComunicando(TelaVendasCupom* tela, uint16_t modo) {
    if (!tela || modo > 2) return;
    EstadoMain& m = frmMain();
    tela->StComunicando(modo);
    m.MostrarComunicando(modo == 1);
    m.MostrarStatus(modo == 1 ? QStringLiteral("Comunicando com a impressora, aguarde...") : QString());
}

void ECF_ExibaStatus() {}

bool ECF_TrateRetorno(const QString& status, TelaVendasCupom* tela) {
    if (tela ? tela->vendaDFe() : frmMain().ModoDFe()) return true;
    ECF_ExibaStatus();
    const ResultadoStatusECF r = TrateStatusECF(status);
    if (r.comandoNaoExecutado && tela) tela->StComandoNaoExecutado(2);
    return r.ok;
}

Valor ReturnSubTotalCupom(TelaVendasCupom* tela, const BufferDocumento* buffer) {
    if (frmMain().PortaECF == 0 || configAberturaCupom().SubTotalLocal) {
        Valor soma;
        if (buffer)
            for (const RegCupomProduto& r : buffer->itens())
                if (!r.leia<"CANCELADO">()) soma += r.leia<"TOTAL">();
        if (tela) tela->mostreSubTotal(soma);
        return soma;
    }
    QString texto;
    StComunicando(tela, 1);
    const uint16_t r = ImpFiscal_SubTotal(porta(), texto);
    StComunicando(tela, 0);
    if (r != 0) {
        ImpFiscal_MostraErro(r);
        return {};
    }
    return TextoToValor(texto);
}

bool ECF_VerifiqueCupomTravado(EtapasGravacaoCupom& caixa, TelaVendasCupom* tela, BufferDocumento* buffer) {
    EstadoMain& m = frmMain();
    if (m.PortaECF == 0) return true;
    bool falhou = false;
    if (!ECF_CupomAbertoNaImpressora(tela, falhou)) {
        // No coupon of the last opening can be on the printer.
        if (!falhou) AberturaResolvida();
        return !falhou;
    }
    EmitaBipe();
    if (MostreDialogoMensagem(QStringLiteral("ATENÇÃO"),
                              QStringLiteral("ATENÇÃO\r\rA impressora fiscal está bloqueada com um cupom que não foi "
                                             "corretamente finalizado. Para continuar a operação de abertura do novo "
                                             "cupom o sistema fará o cancelamento automatico do documento bloqueado."),
                              mtWarning, 0, mrOk, mbOK | mbCancel) != mrOk)
        return false;
    m.GravarLogMensal(QStringLiteral("VENDAS_MAIN: Impressora TRAVADA no momento da abertura de um novo cupom fiscal."));
    // The blocked coupon may be this till's own open document: its rows say it is being
    // cancelled before the printer cancels it, and it is stored as the cancelled coupon it is.
    QString textoCOO;
    const int32_t cooTravado = ImpFiscal_NumeroCupom(porta(), textoCOO) == 0 ? TextoToInteiro(textoCOO.trimmed()) : 0;
    RegCupom proprio;
    QVector<RegCupomProduto> itensProprios;
    const LeituraDocumentoAberto leitura =
        cooTravado > 0 ? OPN_LeiaDocumentoAberto(proprio, itensProprios) : LeituraDocumentoAberto::Erro;
    bool documentoProprio = leitura == LeituraDocumentoAberto::Encontrado && proprio.leia<"NUMERO_COO">() == cooTravado;
    // No rows at all: the coupon may be the one the last opening noted.
    if (leitura == LeituraDocumentoAberto::Nenhum) {
        const int r = abertoSemLinha(cooTravado, proprio);
        if (r < 0) {
            MostreMensagem(QStringLiteral("Não foi possível registrar o cupom fiscal bloqueado na ECF! "));
            return false;
        }
        if (r > 0) {
            itensProprios.clear();
            documentoProprio = true;
        }
    }
    if (documentoProprio) {
        proprio.grave<"INDEXFIELD">(0);
        proprio.grave<"CANCELADO">(true);
        // Written before the printer cancels: a till stopped between the two leaves the rows
        // the start's recovery cancels and stores.
        if (!GraveCabecalhoAberto(proprio, ContextoCupomSQL())) {
            MostreMensagem(QStringLiteral("Não foi possível registrar o cupom fiscal bloqueado na ECF! "));
            return false;
        }
    }
    StComunicando(tela, 1);
    QString status;
    if (m.ModeloECF == ModeloECFCupom::MP20) {
        // The printer only cancels a coupon that holds an item.
        QString subtotal;
        ImpFiscal_SubTotal(porta(), subtotal);
        if (TextoToValor(subtotal).bruto() <= 0) {
            ImpFiscal_VendeItem(porta(), QStringLiteral("9999999999999"), QStringLiteral("GASOLINA"),
                                QStringLiteral("FF"), QStringLiteral("1"), QStringLiteral("0,01"),
                                QStringLiteral("Un"), QStringLiteral("0,00"), QStringLiteral("0,00"), 0, status);
            ImpFiscal_CancelaItemAnterior(porta(), status);
        }
    }
    uint16_t codigo = ImpFiscal_FechaComprovanteNaoFiscalVinculado(porta(), status);
    if (m.ModeloECF == ModeloECFCupom::AbreDia) codigo = ImpFiscal_FechaComprovanteNaoFiscalVinculado(porta(), status);
    bool aberto = false;
    ImpFiscal_CupomFiscalAberto(porta(), aberto);
    if (aberto) codigo = ImpFiscal_CancelaCupom(porta(), false, status);
    StComunicando(tela, 0);
    if (codigo != 0) {
        ImpFiscal_MostraErro(codigo);
        // A status text without an error fragment does not prove the coupon was cancelled: a
        // printer that still holds it open fails the check, and the buffer is kept.
        bool aindaAberto = false;
        ImpFiscal_CupomFiscalAberto(porta(), aindaAberto);
        if (!ECF_TrateRetorno(status, tela) || aindaAberto) {
            MostreMensagem(QStringLiteral("Não foi possível cancelar o cupom fiscal bloqueado na ECF! "));
            return false;
        }
    }
    if (documentoProprio) {
        DocumentoEmMemoria documento;
        documento.BUFFER_GraveCupom(proprio);
        for (const RegCupomProduto& i : itensProprios) documento.BUFFER_AddProduto(i);
        RegCupom reg;
        if (SaveCupom(caixa, documento, nullptr, true, false, ModoGravacao::Completo, reg) < 0) {
            // The rows stay, marked: the recovery stores the cancellation.
            SystemLogAviso(QStringLiteral("Erro em disco ao salvar informações do cupom fiscal cancelado automaticamente!"));
            return false;
        }
    }
    OPN_DeleteCupom(buffer);
    OPN_DeleteCupomProdutos(buffer);
    OPN_DeleteCodigosQEVO();
    AberturaResolvida();
    return true;
}

bool ECF_AbraDiaFiscal(TelaVendasCupom* tela) {
    if (frmMain().ModeloECF != ModeloECFCupom::AbreDia) return true;
    QString estado;
    if (const uint16_t r = ImpFiscal_VerificaEstado(porta(), estado)) {
        StComunicando(tela, 0);
        ImpFiscal_MostraErro(r);
        if (tela) tela->habiliteBtnOpen();
        return false;
    }
    if (estado.mid(2, 1) == QLatin1String("2")) return true;
    QString retorno;
    const uint16_t r = ImpFiscal_AbreDia(porta(), tela ? tela->FuncResp() : QString(), retorno);
    if (r == 0 && ECF_TrateRetorno(retorno, tela)) return true;
    StComunicando(tela, 0);
    if (tela) tela->habiliteBtnOpen();
    if (r != 0) ImpFiscal_MostraErro(r);
    return false;
}

bool VerifiqueDiaDoCaixa(TelaVendasCupom* tela, int32_t caixa, int32_t diaLimite) {
    if (!configAberturaCupom().VendasNoDiaDoCaixa || existeNosDados(QStringLiteral("W61692231C.DAT")) ||
        (tela && tela->emissaoAutomaticaFechamento()))
        return true;
    const SituacaoCaixaVenda s = tela ? tela->situacaoCaixa(caixa) : SituacaoCaixaSemTela();
    if (s.leituraFalhou) {
        AviseLeituraCaixaFalhou();
        return false;
    }
    if (!s.encontrado) return true;
    if (s.dataAbertura == ReturnDataAtual()) return true;
    if (diaLimite > 0 && DataToDiaSerial(s.dataAbertura) >= diaLimite) return true;
    TfrmMyTimerDialog::MostreDialogo(QStringLiteral("ATENÇÃO - VENDA NÃO AUTORIZADA"),
                                     QStringLiteral("O caixa em utilização deve registrar APENAS as vendas\rrealizadas "
                                                    "no dia \"") +
                                         s.dataAbertura + QStringLiteral("\".\r\rInforme-se com o(a) gerente como proceder."),
                                     bdOk, mrOk, 0, 5, mrOk);
    return false;
}

