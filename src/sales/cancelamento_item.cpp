// Taking an item back: cancelled on the fiscal printer (it stays in the document, red and out of
// the subtotal) or removed from an electronic document; the kit cancelled as a whole; and the
// grid's keys that start it.
#include "common/dialogs/frmmytimerdialog.h"
#include "common/estado.h"
#include "common/mensagens.h"
#include "common/valores.h"
#include "coupon/abertura_cupom.h"
#include "coupon/opn.h"
#include "coupon/reserva_documento_aberto.h"
#include "data/bd.h"
#include "data/bdaut.h"
#include "data/consulta.h"
#include "printers/impfiscal.h"
#include "sales/config_vendas.h"
#include "sales/tela_vendas.h"

#include <algorithm>

namespace {

constexpr int TentativasBanco = 3;

// One statement on the open document's item rows of a number; true when it changed a row.
bool rodeNoItem(const QString& sql, uint16_t numero) {
    if (!frmMain().BDServerConectado) return false;
    const EscritaItensDocumentoAberto escrita;
    TBD& bd = BD();
    ConsultaPtr q;
    TransacaoPtr t;
    bd.FB_CriarQueryServer(q, t);
    q->definaSQL(sql);
    q->parametro(QStringLiteral("CHAVE"), ChaveDocumentoAberto());
    q->parametro(QStringLiteral("NUMERO"), int32_t(numero));
    return bd.FB_EXECSQLPROTECTED_Query(*q, *t) && q->linhasAfetadas() > 0;
}

// The item's row marked cancelled.
bool marqueCanceladoNoBanco(uint16_t numero) {
    return rodeNoItem(QStringLiteral("update CUPOM_ITENS set CANCELADO='T', CANCELADO_ANDAMENTO='T' "
                                     "where (INDEXFIELD_CUPOM_MAIN = :CHAVE) and (NUMERO_ITEM = :NUMERO)"),
                      numero);
}

// The row of an electronic document's item removed and the following ones renumbered; true
// when either statement changed a row.
bool removaItemNoBanco(uint16_t numero) {
    const bool removido = rodeNoItem(
        QStringLiteral("Delete from CUPOM_ITENS where INDEXFIELD_CUPOM_MAIN = :CHAVE and NUMERO_ITEM = :NUMERO"), numero);
    const bool renumerados = rodeNoItem(QStringLiteral("Update CUPOM_ITENS set NUMERO_ITEM = NUMERO_ITEM - 1 "
                                                       "where INDEXFIELD_CUPOM_MAIN = :CHAVE and NUMERO_ITEM > :NUMERO"),
                                        numero);
    return removido || renumerados;
}

bool sim(const QString& titulo, const QString& texto, int padrao = mrYes) {
    return TfrmMyTimerDialog::MostreDialogo(titulo, texto, bdSim | bdNao, padrao, 0, 0, 0) == mrYes;
}

}  // namespace

// Once the printer cancelled the item the document shows it cancelled whatever the database
// says; the row's update is tried again and a failure logged and told.
bool TelaVendas::atualizeCanceladoNoBanco(uint16_t numero) {
    for (int tentativa = 1; tentativa <= TentativasBanco; ++tentativa)
        if (marqueCanceladoNoBanco(numero)) return true;
    frmMain().SystemLog("Cancelamento do item " + IntToStrZeros(3, numero) +
                        " não gravado no documento aberto do banco de dados: " + frmMain().UltimoErroSQL);
    MostreErro("ERRO ao gravar o cancelamento do item " + IntToStrZeros(3, numero) +
               " no banco de dados!\rO item foi cancelado na impressora fiscal e no cupom.");
    return false;
}

bool TelaVendas::CanceleItem(uint16_t numero, bool automatico) {
    EstadoMain& e = frmMain();
    if (numero == 0) numero = uint16_t(TextoToInteiro(lista_.celula(ColunaLista::Numero, lista_.linhas() - 1).left(3)));

    if (!automatico && configVendas().SenhaCancelamentoItem) {
        const ServicosVendas& sv = servicosVendas();
        if (!sv.PecaAcessoOpcao ||
            sv.PecaAcessoOpcao(5, QStringLiteral("CANCELAMENTO DE ÍTEM REGISTRADO NO CUPOM FISCAL")) <= 0)
            return false;
    }
    const int linha = lista_.linhaDoItem(numero);
    if (linha == 0) {
        bool cancelado = false;
        for (const RegCupomProduto& item : buffer_.itens())
            if (item.leia<"NUMERO_ITEM">() == numero && item.leia<"CANCELADO">()) cancelado = true;
        if (cancelado) TfrmMyTimerDialog::MostreInformacao(QStringLiteral("Item cancelado anteriormente! Cancelamento NÃO permitido!"));
        else MostreMensagem("Não existe item número " + IntToStrZeros(3, numero) + " no cupom fiscal!");
        return false;
    }
    if (lista_.vermelha(linha)) {
        TfrmMyTimerDialog::MostreInformacao(QStringLiteral("Item cancelado anteriormente! Cancelamento NÃO permitido!"));
        return false;
    }
    const int32_t kit = TextoToInteiro(lista_.celula(ColunaLista::Kit, linha));
    if (kit > 0) {
        CanceleItensKIT(kit);
        return true;
    }

    if (e.ModoDFe()) {
        buffer_.BUFFER_RemovaItem(numero);
        const bool ok = removaItemNoBanco(numero);
        const QString chave = lista_.celula(ColunaLista::ChaveAutomacao, linha);
        lista_.removaLinha(linha);
        for (int l = 1; l < lista_.linhas(); ++l) {
            if (!lista_.emUso(l)) continue;
            const QString numeroLinha = lista_.celula(ColunaLista::Numero, l);
            lista_.defina(ColunaLista::Numero, l, IntToStrZeros(3, l) + numeroLinha.mid(3));
        }
        if (lista_.celula(ColunaLista::Numero, 1).isEmpty()) PrepareNovaVenda();
        if (configVendas().QEVO_Ativa && TextoToInteiro(chave) > 0) {
            TBDAut::instancia().LibereAbastecimentoDestePDV(TextoToInteiro(chave));
            RecrieCodigosAutomacaoCupom();
            OPN_WriteCodigosQevo(codigosAutomacao_.split(QChar(u'\u00FE'), Qt::SkipEmptyParts));
        }
        ShowCupomSubTotal();
        return ok;
    }

    if (e.PortaECF != 0) {
        QString retorno;
        ::StComunicando(this, 1);
        const uint16_t r = ImpFiscal_CancelaItemGenerico(uint16_t(e.PortaECF), numero, retorno);
        ::StComunicando(this, 0);
        if (r != 0) {
            ImpFiscal_MostraErro(r);
            return false;
        }
        if (!ECF_TrateRetorno(retorno, this)) return false;
    }
    buffer_.BUFFER_CanceleItem(numero);
    lista_.defina(ColunaLista::Numero, linha, QStringLiteral("***"));
    lista_.definaCor(linha, CorLinha::Vermelha);
    if (!automatico) lista_.defina(ColunaLista::ImpressaoCozinha, linha, QString());
    atualizeCanceladoNoBanco(numero);
    ECF_ExibaStatus();
    if (configVendas().QEVO_Ativa) {
        // The fueling taken back may be sold again, by this till or another.
        if (const int32_t chave = TextoToInteiro(lista_.celula(ColunaLista::ChaveAutomacao, linha)); chave > 0)
            TBDAut::instancia().LibereAbastecimentoDestePDV(chave);
        RecrieCodigosAutomacaoCupom();
        OPN_WriteCodigosQevo(codigosAutomacao_.split(QChar(u'\u00FE'), Qt::SkipEmptyParts));
    }
    ShowCupomSubTotal();
    mudou();
    return true;
}

bool TelaVendas::CanceleItensKIT(int32_t numeroKit) {
    EstadoMain& e = frmMain();
    // The kit's own row carries its last component's number and the kit's id.
    int ultimoComponente = 0;
    int32_t idKit = 0;
    for (;;) {
        bool falhou = false;
        for (int l = 1; l < lista_.linhas() && !falhou; ++l) {
            const int numero = lista_.numeroItem(l);
            if (TextoToInteiro(lista_.celula(ColunaLista::Kit, l)) != numeroKit || numero <= 0) continue;
            if (e.PortaECF != 0) {
                QString retorno;
                ::StComunicando(this, 1);
                const uint16_t r = ImpFiscal_CancelaItemGenerico(uint16_t(e.PortaECF), uint16_t(numero), retorno);
                ::StComunicando(this, 0);
                if (r != 0) {
                    ImpFiscal_MostraErro(r);
                    falhou = true;
                    continue;
                }
                if (!ECF_TrateRetorno(retorno, this)) {
                    falhou = true;
                    continue;
                }
            }
            buffer_.BUFFER_CanceleItem(uint16_t(numero));
            for (const RegCupomProduto& item : buffer_.itens())
                if (item.leia<"NUMERO_ITEM">() == numero && item.leia<"AUTOMACAO_HORA">() > 0)
                    idKit = item.leia<"AUTOMACAO_HORA">();
            ultimoComponente = std::max(ultimoComponente, numero);
            lista_.defina(ColunaLista::Numero, l, QStringLiteral("***"));
            lista_.definaCor(l, CorLinha::Vermelha);
            atualizeCanceladoNoBanco(uint16_t(numero));
        }
        if (!falhou) {
            buffer_.BUFFER_CanceleLinhaKit(uint16_t(ultimoComponente), idKit);
            break;
        }
        const int r = TfrmMyTimerDialog::MostreDialogo(
            QStringLiteral("ATENÇÃO"),
            QStringLiteral("Erro ao cancelar item do KIT de produtos. Selecione SIM para uma nova tentativa de cancelamento "
                           "do item ou NÃO para cancelar o cupom fiscal por inteiro"),
            bdSim | bdNao, mrYes, 0, 0, 0);
        if (r == mrYes) continue;
        if (r != mrNo) return false;  // the program is stopping
        const ServicosVendas& sv = servicosVendas();
        if (sv.CanceleCupom) {
            if (sv.CanceleCupom()) return true;
        } else {
            moduloIndisponivel(QStringLiteral("Cancelamento de cupom"));
        }
    }
    ShowCupomSubTotal();
    mudou();
    return true;
}

// --- The grid's keys -------------------------------------------------------------------------

void TelaVendas::ListaKeyDown(int& tecla) {
    if (frmMain().TecladoBloqueado) {
        tecla = 0;
        return;
    }
    if (tecla != Qt::Key_Delete) return;
    const int linha = lista_.linhaAtual();
    if (!lista_.emUso(linha)) return;
    tecla = 0;
    if (lista_.vermelha(linha)) {
        TfrmMyTimerDialog::MostreInformacao(QStringLiteral("Item cancelado anteriormente! Cancelamento NÃO permitido!"));
        return;
    }
    EmitaBipe();
    if (sim(QStringLiteral("ATENÇÃO"), QStringLiteral("Confirma o cancelamento deste item?")))
        CanceleItem(uint16_t(lista_.numeroItem(linha)), false);
}

void TelaVendas::ListaKeyPress(QChar& tecla) {
    if (frmMain().TecladoBloqueado) {
        tecla = QChar();
        return;
    }
    const int linha = lista_.linhaAtual();
    if (tecla == u'k') {
        tecla = QChar();
        MostreMensagem(lista_.celula(ColunaLista::Kit, linha));
        return;
    }
    if (tecla == u'+') {
        tecla = QChar();
        AssocieCaracteristicasItem(linha);
        return;
    }
    if (tecla != u'\r') return;
    tecla = QChar();
    if (!mensagemUsuario_.startsWith(QLatin1String("CANCELAMENTO")) || !lista_.emUso(linha)) return;
    if (lista_.vermelha(linha)) {
        TfrmMyTimerDialog::MostreInformacao(QStringLiteral("Item cancelado anteriormente! Cancelamento NÃO permitido!"));
        return;
    }
    EmitaBipe();
    if (sim(QStringLiteral("ATENÇÃO"), QStringLiteral("Confirma o cancelamento deste item?"), mrNo))
        CanceleItem(uint16_t(lista_.numeroItem(linha)), false);
}

