// The NF-e (or the NFC-e) a till asks for at the closing of a sale, through the PDV server and the
// simulated authority, the till dying right after the authority authorised it. At the next entry
// the sale ends with exactly that document (stored, an NF-e's XML and DANFE kept) on a station that
// lets a recovered sale be finished; otherwise the document is cancelled at the authority (asked
// first by its key) and the sale ends cancelled under its number, the operator told which one. An authority that keeps silent on the question or on the cancellation
// leaves it pending, never booked cancelled, and the next entry settles it; never an authorised
// NF-e with no sale.
#include "dfe_estrada/nfe_estrada.h"
#include "dfe_estrada/servidor_estrada.h"
#include "dfe_estrada/venda_estrada.h"

#include "../support/etapas_gravacao_teste.h"
#include "common/calendario.h"
#include "coupon/buffer_documento.h"
#include "coupon/opn.h"
#include "dfe/fila/comprovante_dfe.h"
#include "dfe/fila/dfe_estacao.h"
#include "dfe/fila/espera_dfe.h"
#include "dfe/fila/recuperacao_dfe.h"
#include "dfe/fila/venda_dfe.h"
#include "dfe/nfe/emissao_nfe.h"
#include "dfe/nfe/gerador_nfe.h"
#include "venda/documento_deixado_dfe.h"
#include "venda/nfe_venda.h"
#include "venda/recuperacao_venda.h"
#include "sales/cancelamento_cupom_dialogo.h"


using namespace EstradaTeste;

namespace {

// The station's NF-e builder for the sale: the additives of the road's NF-e, with the form's
// series, CFOP, nature and recipient; an NFC-e request gets the road's test NFC-e.
class GeradorNFeEstrada final : public GeradorXMLDFe {
public:
    bool GereXML(const PedidoXMLDFe& p, QString& xml, QString& chave, QString& erro) override {
        if (p.tipo == TipoDFe::NFCe) return nfce_.GereXML(p, xml, chave, erro);
        CupomNFCe c = vendaNFeEstrada();
        NFe_ApliquePedidoVenda(p, c);
        return NFCe_GereXMLCupom(c, xml, chave, erro);
    }

private:
    GeradorVendaEstrada nfce_;
};

struct QuedaNFe {};

class NFeQueda : public EstradaServidor {
protected:
    // The back office's NF-e options name the issuer's certificate; the NF-e's servers are the
    // same simulated authority.
    static void SetUpTestSuite() {
        EstradaServidor::SetUpTestSuite();
        namespace K = ConstantesVerificacao;
        ASSERT_TRUE(SalveListaComControle({QStringLiteral("OP80_HabilitarUsoNoPDV=T"), QStringLiteral("OP80_Ambiente=2"),
                                           QStringLiteral("OP80_CertificadoDigital_SubjectName=") + QLatin1String(Sujeito),
                                           QStringLiteral("OP80_TipoCertificado=1"), QStringLiteral("OP80_RegimeTributario=3")},
                                          frmMain().PastaDados + QStringLiteral("WC6169080.PEMU"), K::ListaFiscalP1,
                                          K::ListaFiscalP2));
        QDir().mkpath(pasta() + QStringLiteral("NFE"));
        QFile::remove(pasta() + QStringLiteral("NFE/nfeServidoresHom.ini"));
        ASSERT_TRUE(QFile::copy(pasta() + QStringLiteral("NFCE/nfceServidoresHom.ini"),
                                pasta() + QStringLiteral("NFE/nfeServidoresHom.ini")));
    }
    void SetUp() override {
        EstradaServidor::SetUp();
        EstadoMain& m = frmMain();
        numeroPDV_ = m.NumeroPDV;
        m.NumeroPDV = 3;
        sejaCaixaNFCe();
        m.ModoDFeAtivo = true;
        instaleGeradorXMLDFe(&gerador_);
        instaleAberturaPDFDFe([this](const QString& a) { pdfs_ << a; });
        servicos_.gravacao = &caixa_;
        servicos_.situacaoCaixa = [](int32_t) { return SituacaoCaixaSemTela(); };
        servicos_.documentoEletronicoPendente = [] { return DFe_LeiaTerceiraPerna() > 0; };
    }
    void TearDown() override {
        instaleEsperaVendaDFe(nullptr);
        instaleAberturaPDFDFe(nullptr);
        instaleGeradorXMLDFe(nullptr);
        FinalizarCupomRecuperado() = false;
        EstadoMain& m = frmMain();
        m.NumeroPDV = numeroPDV_;
        m.ModoDFeAtivo = false;
        EstradaServidor::TearDown();
    }

    // The sale's open rows and its temporary coupon, as the closing leaves them when it asks for
    // the NF-e (or the NFC-e); the temporary coupon's key.
    int32_t abraVenda(int32_t sentinela = SentinelaCCF::NFe) {
        const EstadoMain& m = frmMain();
        RegCupom c;
        c.grave<"DATA">(ReturnDataAtual());
        c.grave<"HORA">(ReturnHoraAtual().left(5));
        c.grave<"COD_CAIXA">(7);
        c.grave<"CLIENTE_COD">(-1);
        c.grave<"CLIENTE_CODPEMU">(-1);
        c.grave<"VENDEDOR_COD">(-1);
        c.grave<"NUMERO_CCF">(sentinela);
        c.grave<"FORMAPG_COD">(1, 0);
        c.grave<"VALOR">(Valor::deInteiro(50), 0);
        for (int k = 1; k < 4; ++k) c.grave<"FORMAPG_COD">(-1, k);
        c.grave<"IDCOPIA">(m.NumeroPDV);
        c.grave<"TOTAL">(Valor::deInteiro(50));
        buffer_.BUFFER_LimpeCabecalho();
        buffer_.BUFFER_LimpeProdutos();
        EXPECT_TRUE(OPN_RewriteCupom(buffer_, c));
        RegCupomProduto i;
        i.grave<"NUMERO_ITEM">(1);
        i.grave<"BICO_COD">(-1);
        i.grave<"BICO_CODPEMU">(-1);
        i.grave<"PRODUTO_COD">(101);
        i.grave<"PRODUTO_DESC">(QStringLiteral("ADITIVO"));
        i.grave<"QUANTIDADE">(Valor::deInteiro(2));
        i.grave<"PRECO_VENDA">(Valor::deInteiro(25));
        i.grave<"TOTAL">(Valor::deInteiro(50));
        EXPECT_TRUE(OPN_WriteCupomProdutos(buffer_, i));
        const int32_t cupom = celula(QStringLiteral("select gen_id(CUPOM_G1, 1) from RDB$DATABASE")).toInt();
        EXPECT_TRUE(rode(QStringLiteral("insert into CUPOM_MAIN (INDEXFIELD, SERVER_FLUSH, NUMERO_COO, NUMERO_CCF, IDCOPIA, "
                                        "CANCELADO, CLIENTE_COD, CLIENTE_CODPEMU, COD_CAIXA, TOTAL) values (%1, %2, -1, %3, %4, "
                                        "'F', 0, 0, 7, 50)")
                             .arg(cupom)
                             .arg(-m.NumeroPDV)
                             .arg(sentinela)
                             .arg(m.NumeroPDV)));
        return cupom;
    }
    // The closing's request of the sale's NF-e as the till issues it for the sale on its screen (or
    // of the station's NFC-e), the till dying as its wait reads the authorisation, before it acts
    // on it; the queue row.
    int32_t vendaMorta(int32_t cupom, bool nfce = false) {
        instaleEsperaVendaDFe([](int tipo) {
            const auto leia = [](int32_t id, LeituraEsperaDFe& l) {
                if (!DFe_LeiaRetornoEstacao(id, l)) return false;
                if (l.status == StatusDFe::Emitido) throw QuedaNFe{};
                return true;
            };
            return EsperaDocumentoDFe(tipo, leia);
        });
        TextosEmissaoNFe textos;
        textos.cabecalho = QStringLiteral("58\r2\r5102\rVENDA\r3\rF\rPEMUPDV v.3\r4F2A\rSCHEMAS\\\r58\r");
        textos.destinatario = QStringLiteral("TRANSPORTADORA RIO LTDA\r11222333000181\r0\rRUA DAS FLORES\r12\r\rJARDIM\r"
                                             "3509502\rCAMPINAS\rSP\r13010000");
        const PedidoXMLDFe pedido = NFe_PedidoDaEmissao(textos, SerieNFeDaVenda);
        EXPECT_THROW(DFe_EmitaDocumentoDaVenda(cupom, false, nfce ? nullptr : &pedido), QuedaNFe)
            << operador_.caixas.join(u'\n').toStdString();
        // The till started again waits as the sale closing does.
        instaleEsperaVendaDFe(nullptr);
        return celula(QStringLiteral("select max(INDEXFIELD) from DFE_MAIN where MODELO = %1 and INDEXFIELD_CUPOM_MAIN = %2")
                          .arg(nfce ? 65 : 55)
                          .arg(cupom))
            .toInt();
    }
    // The sale's NF-e (or NFC-e) at the authority: authorised and not cancelled there.
    int autorizadasDaVenda(int32_t cupom, int modelo = 55) {
        const QString chaves = celula(QStringLiteral("select list(trim(CHAVE_ACESSO)) from DFE_MAIN where MODELO = %2 and "
                                                     "CHAVE_ACESSO is not null and (INDEXFIELD_CUPOM_MAIN = %1 or "
                                                     "INDEXFIELD_CUPOM_MAIN_TIMEOUT = %1)")
                                          .arg(cupom)
                                          .arg(modelo));
        int n = 0;
        for (const QString& c : chaves.split(u',', Qt::SkipEmptyParts)) n += autorizadoNaSefaz(c.trimmed()) ? 1 : 0;
        return n;
    }

    GeradorNFeEstrada gerador_;
    OperadorVendaEstrada operador_;
    DocumentoEmMemoria buffer_;
    EtapasGravacaoTeste caixa_;
    ServicosRecuperacao servicos_;
    QStringList pdfs_;
    int numeroPDV_ = 0;
};

}  // namespace

TEST_F(NFeQueda, AnNFeAuthorisedRightBeforeTheTillDiedEndsTheSaleWithItOrIsCancelledAtTheAuthority) {
    using S = DocumentoDeixadoDFe::Situacao;
    struct Caso {
        const char* nome;
        bool finalizar;           // the station lets a recovered sale be finished
        const char* roteiro;      // the authority's script for the first entry ("%1": the number)
        const char* servicoMudo;  // the service that must not have been reached for the number then
    };
    const Caso casos[] = {
        {"finished with it", true, "", nullptr},
        {"cancelled at the authority", false, "", nullptr},
        {"the authority silent on the cancellation", false, "cancelamento %1 sem-resposta\n", nullptr},
        // Asked first, the authority fails: no cancellation event is sent at all.
        {"the authority failing the question", false, "consulta %1 http-500\n", "NFeRecepcaoEvento4"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const int32_t cupom = abraVenda();
        const int32_t id = vendaMorta(cupom);
        ASSERT_GT(id, 0);
        const DadosDFe d = dados(id);
        ASSERT_EQ(d.STATUS, StatusDFe::Emitido) << d.MENSAGEM_ERRO.toStdString();
        ASSERT_TRUE(autorizadoNaSefaz(d.CHAVE_ACESSO));
        FinalizarCupomRecuperado() = c.finalizar;
        const int eventosAntes = pedidos(QStringLiteral("NFeRecepcaoEvento4"));
        if (c.roteiro[0] != '\0') sefaz().roteiro(QString::fromLatin1(c.roteiro).arg(d.NUMERONF).toUtf8());
        DocumentoDeixadoDFe deixado = AssumaDocumentoDeixadoDFe();
        sefaz().roteiro({});
        if (c.roteiro[0] != '\0') {
            // Pending: still authorised, nothing booked, the sale and its coupon wait.
            EXPECT_EQ(deixado.situacao, S::Pendente) << operador_.caixas.join(u'\n').toStdString();
            EXPECT_TRUE(deixado.aviso.contains(QStringLiteral("NF-e %1").arg(d.NUMERONF))) << deixado.aviso.toStdString();
            EXPECT_TRUE(autorizadoNaSefaz(d.CHAVE_ACESSO));
            EXPECT_EQ(dados(id).INDEXFIELD_DFE_CANCELAMENTO, 0);
            EXPECT_EQ(celula(QStringLiteral("select count(*) from CUPOM_MAIN where INDEXFIELD = %1 and NUMERO_COO = -1")
                                 .arg(cupom))
                          .toInt(),
                      1);
            if (c.servicoMudo) EXPECT_EQ(pedidos(QString::fromLatin1(c.servicoMudo)), eventosAntes);
            // The next entry, once the spooler ended what it had under way.
            EXPECT_TRUE(EspereAte(
                [&] {
                    return celula(QStringLiteral("select count(*) from DFE_MAIN where INDEXFIELD_DFE_CANCELAMENTO = %1 and "
                                                 "STATUS in (0, 10, 11)")
                                      .arg(id))
                               .toInt() == 0;
                },
                180000));
            deixado = AssumaDocumentoDeixadoDFe();
        }
        DocumentoEmMemoria reaberto;
        if (c.finalizar) {
            ASSERT_EQ(deixado.situacao, S::Assumido);
            EXPECT_EQ(RecupereCupomAberto(reaberto, servicos_), DesfechoRecuperacao::Armazenado);
            ImprimaDocumentoDeixadoDFe(deixado);
            EXPECT_EQ(celula(QStringLiteral("select NUMERO_COO from CUPOM_MAIN where INDEXFIELD = %1").arg(cupom)).toInt(),
                      d.NUMERONF);
            EXPECT_TRUE(QFile::exists(ReturnArquivoNFe(cupom, d.NUMERONF) + QStringLiteral(".XML")));
            ASSERT_EQ(pdfs_.size(), 1) << "the DANFE";
            EXPECT_TRUE(QFile::exists(pdfs_.last()));
            EXPECT_EQ(autorizadasDaVenda(cupom), 1);
            pdfs_.clear();
        } else {
            ASSERT_EQ(deixado.situacao, S::Cancelado) << operador_.caixas.join(u'\n').toStdString();
            EXPECT_FALSE(autorizadoNaSefaz(d.CHAVE_ACESSO));
            EXPECT_FALSE(registroSefaz(d.CHAVE_ACESSO).value(QStringLiteral("cancelamento")).toObject().isEmpty());
            EXPECT_TRUE(AvisoDocumentoDeixadoCancelado(deixado).contains(QStringLiteral("A NF-e %1").arg(d.NUMERONF)));
            EXPECT_TRUE(AvisoDocumentoDeixadoCancelado(deixado).contains(QStringLiteral("CANCELADA na SEFAZ")));
            EXPECT_EQ(RecupereCupomAberto(reaberto, servicos_), DesfechoRecuperacao::Cancelado);
            EXPECT_EQ(autorizadasDaVenda(cupom), 0);
            EXPECT_TRUE(DFE_SQL_DeleteRegistroCupomTemporarioDoPDV());
        }
        EXPECT_FALSE(CupomAbertoExiste());
        // Once: the next entry finds nothing and asks the authority nothing more.
        const int eventos = pedidos(QStringLiteral("NFeRecepcaoEvento4"));
        EXPECT_EQ(AssumaDocumentoDeixadoDFe().situacao, S::Nenhum);
        EXPECT_EQ(pedidos(QStringLiteral("NFeRecepcaoEvento4")), eventos);
        EXPECT_LE(eventos - eventosAntes, c.finalizar ? 0 : c.servicoMudo ? 1 : 2);
    }
}

// The NFC-e of the station's own sale: the same road. Cancelled, the operator hears which NFC-e was
// cancelled at the authority, and the justification form asks that the document be kept; the
// unconfirmed-issue mark that follows finds nothing left for the PDV server to cancel.
TEST_F(NFeQueda, AnNFCeAuthorisedRightBeforeTheTillDiedEndsTheSaleWithItOrIsCancelledAndTheOperatorIsTold) {
    using S = DocumentoDeixadoDFe::Situacao;
    for (const bool finalizar : {true, false}) {
        SCOPED_TRACE(finalizar ? "finished with it" : "cancelled at the authority");
        const int32_t cupom = abraVenda(SentinelaCCF::NFCe);
        const int32_t id = vendaMorta(cupom, true);
        ASSERT_GT(id, 0);
        const DadosDFe d = dados(id);
        ASSERT_EQ(d.STATUS, StatusDFe::Emitido) << d.MENSAGEM_ERRO.toStdString();
        ASSERT_TRUE(autorizadoNaSefaz(d.CHAVE_ACESSO));
        ASSERT_EQ(DFe_LeiaTerceiraPerna(), id) << "the station's mark of the request";
        FinalizarCupomRecuperado() = finalizar;
        const DocumentoDeixadoDFe deixado = AssumaDocumentoDeixadoDFe();
        EXPECT_EQ(NomeDocumentoDeixadoDFe(deixado), QStringLiteral("NFC-e %1").arg(d.NUMERONF));
        // The entry goes on as the program's does: the mark, then the open sale.
        EXPECT_TRUE(NFeNFCe_EmProcessamento_NaoConfirmacao(true));
        DocumentoEmMemoria reaberto;
        if (finalizar) {
            ASSERT_EQ(deixado.situacao, S::Assumido) << operador_.caixas.join(u'\n').toStdString();
            EXPECT_EQ(AvisoDocumentoDeixadoGravado(deixado),
                      QStringLiteral("ATENÇÃO\r\rA NFC-e %1 emitida para a venda deixada aberta foi GRAVADA na recuperação "
                                     "(R$ 50,00).")
                          .arg(d.NUMERONF));
            EXPECT_EQ(RecupereCupomAberto(reaberto, servicos_), DesfechoRecuperacao::Armazenado);
            EXPECT_EQ(celula(QStringLiteral("select NUMERO_COO from CUPOM_MAIN where INDEXFIELD = %1").arg(cupom)).toInt(),
                      d.NUMERONF);
            EXPECT_EQ(autorizadasDaVenda(cupom, 65), 1);
        } else {
            ASSERT_EQ(deixado.situacao, S::Cancelado) << operador_.caixas.join(u'\n').toStdString();
            EXPECT_FALSE(autorizadoNaSefaz(d.CHAVE_ACESSO));
            EXPECT_EQ(AvisoDocumentoDeixadoCancelado(deixado),
                      QStringLiteral("ATENÇÃO\r\rA NFC-e %1 emitida para a venda deixada aberta foi CANCELADA na SEFAZ na "
                                     "recuperação (R$ 50,00).\rInforme o motivo do cancelamento.")
                          .arg(d.NUMERONF));
            RegCupom guardado;
            EXPECT_EQ(RecupereCupomAberto(reaberto, servicos_, &guardado), DesfechoRecuperacao::Cancelado);
            EXPECT_EQ(autorizadasDaVenda(cupom, 65), 0);
            // The cancelled sale keeps the NFC-e's number: its justification says the document is kept.
            RegCupom cancelado;
            ASSERT_TRUE(LerCupomMainPorIndexField(guardado.chave(), cancelado));
            EXPECT_TRUE(cancelado.leia<"CANCELADO">());
            EXPECT_EQ(cancelado.leia<"NUMERO_COO">(), d.NUMERONF);
            DocumentoCancelado documento;
            documento.cupom = cancelado.chave();
            documento.numero = cancelado.leia<"NUMERO_COO">();
            documento.valor = cancelado.leia<"TOTAL">();
            CancelamentoCupom justificativa(documento, 0, OpcoesCancelamento(), {QStringLiteral("MOTIVO")}, 0);
            EXPECT_FALSE(justificativa.titulo().contains(QStringLiteral("sem documento fiscal"))) << justificativa.titulo().toStdString();
            EXPECT_TRUE(justificativa.avisos().value(0).startsWith(QStringLiteral("O documento fiscal cancelado deve ser retido")));
            EXPECT_TRUE(DFE_SQL_DeleteRegistroCupomTemporarioDoPDV());
        }
        EXPECT_FALSE(CupomAbertoExiste());
        EXPECT_EQ(DFe_LeiaTerceiraPerna(), 0);
        // Nothing is left for the server to cancel behind the till's back.
        EXPECT_EQ(celula(QStringLiteral("select count(*) from DFE_MAIN where INDEXFIELD = %1 and TIMEOUT_OWNER is not null")
                             .arg(id))
                      .toInt(),
                  0);
        EXPECT_EQ(AssumaDocumentoDeixadoDFe().situacao, S::Nenhum);
    }
}
