// The shift export file of the closing tests' shift (fechamento_fixture.h), closed with the
// export installed: the file byte for byte against lines written by hand from the layouts, read
// back by a reader of its own to the shift's figures; and the tidying of the shared folders.
#include "caixa_fixture.h"
#include "fechamento_fixture.h"
#include "../data/arquivos_falhos.h"

#include "closing/forms/frmformaspgto_detalharvalor.h"
#include "payment/frmconfirmacoes_fechamento.h"
#include "cash/lancamentos.h"
#include "data/records/layouts_vale_frete.h"
#include "cash/exportacao/arquivo_zip.h"
#include "cash/exportacao/copia_caixas.h"
#include "cash/exportacao/documentos_exportacao.h"
#include "closing/exportacao/exportacao_caixa.h"
#include "cash/exportacao/historico_caixas.h"
#include "cash/exportacao/itens_cupons.h"
#include "cash/leitura_chaves.h"
#include "cash/exportacao/linha_exportacao.h"
#include "closing/exportacao/reexportacao_caixas.h"
#include "customers/valefrete/arquivos_vale_frete.h"
#include "payment/vales/layouts_vales.h"
#include "cash/exportacao/registros_exportacao.h"
#include "closing/fechamento_caixa.h"
#include "cash/fechamento/registros_fechamento.h"
#include "cash/fechamento/servicos_fechamento.h"
#include "closing/servicos_fechamento.h"
#include "common/calendario.h"
#include "common/caminhos.h"
#include "common/campos.h"
#include "common/codec.h"
#include "common/lista_controle.h"
#include "common/valores.h"
#include "common/verificacao.h"
#include "common/verificacao_constantes.h"
#include "data/records/layouts_afericao.h"
#include "data/records/layouts_caixas.h"
#include "data/records/layouts_cheques.h"
#include "data/records/layouts_cupom.h"
#include "data/records/layouts_formas_pagamento.h"
#include "data/records/layouts_movimentos.h"
#include "data/records/layouts_produtos.h"
#include "data/records/layouts_recebimentos.h"
#include "data/records/arquivo_registros.h"
#include "data/records/registros_ordenados.h"
#include "registry/formas/formas_pagamento.h"

#include <QDir>
#include <QTemporaryDir>
#include <QFile>

#include <map>

namespace {

using namespace FixtureFechamento;

constexpr int32_t TurnoExportado = 1500;  // kept in the record files: its documents come from them
const QChar Fe(0xFE);  // the export's separator

Valor valorExportado(const char* texto) { return TextoToValor4Dec(QString::fromLatin1(texto)); }

// The golden lines are written field by field; the check field is the shared digest of the line.
QString linhaEsperada(const QString& tag, const QStringList& campos) {
    QString l = Fe + tag + Fe;
    for (const QString& c : campos) l += Fe + c + Fe;
    return l;
}
QString assinadaEsperada(const QString& tag, const QStringList& campos) {
    const QString l = linhaEsperada(tag, campos);
    return l + Fe + ReturnHashSenha(l, Fe, ConstantesVerificacao::ExportacaoDivisor) + Fe;
}

template <class R>
void graveRegistroTeste(const QString& pasta, const char* nome, const R& r) {
    ASSERT_EQ(GraveRegistroOrdenado(caminho(pasta, QString::fromLatin1(nome)), r, true), 0) << nome;
}

class ExportacaoCaixaTest : public CaixaTest {
protected:
    void SetUp() override {
        CaixaTest::SetUp();
        InstaleConfiguracao();
        EstadoMain& e = frmMain();
        e.CNPJ = QStringLiteral("11.222.333/0001-81");
        e.VersaoSistema = QStringLiteral("3.2.1");
        e.BDLocalConectado = false;
        cadastros.listaFuncionarios = {{1, false, 1, 7, QStringLiteral("JOAO")},
                                       {2, false, 2, 12, QStringLiteral("MARIA")}};
    }
    void TearDown() override {
        servicosFechamento() = ServicosFechamento();
        configFechamento() = ConfigFechamento();
        configExportacaoCaixa() = ConfigExportacaoCaixa();
        CaixaTest::TearDown();
    }

    // What the closing fixture lacks to reach every record kind the cash area writes.
    void PrepareMovimentosDoTurno() {
        const EstadoMain& e = frmMain();
        // The closing fixture's payment forms: index 3 is the cheque, code 3.

        // A document reached only through its date, with two payments (the second dated 31/02),
        // a discount, a barcode too long and an item cancelled by itself.
        RegCupom c;
        c.grave<"INDEXFIELD">(50006);
        c.grave<"DATA">(QStringLiteral("15/12/2026"));
        c.grave<"HORA">(QStringLiteral("14:35"));
        c.grave<"COD_CAIXA">(TurnoExportado);
        c.grave<"NUMERO_COO">(6);
        c.grave<"CLIENTE_CODPEMU">(-1000);
        c.grave<"CLIENTE_NOME">(QStringLiteral("  POSTO AMIGO  "));
        c.grave<"PLACA">(QStringLiteral("ABC1D23"));
        c.grave<"ODOMETRO">(123456);
        c.grave<"VENDEDOR_COD">(2);
        c.grave<"TOTAL">(valorExportado("10,0049"));
        c.grave<"DESCACRES">(valorExportado("-2,5"));
        c.grave<"FORMAPG_COD">(3, 0);
        c.grave<"VALOR">(valorExportado("12,5099"), 0);
        c.grave<"DATA_DEPOSITO">(QStringLiteral("15/12/2026"), 0);
        c.grave<"FORMAPG_COD">(3, 1);
        c.grave<"VALOR">(valorExportado("0,0099"), 1);
        c.grave<"DATA_DEPOSITO">(QStringLiteral("31/02/2026"), 1);
        c.grave<"IDCOPIA">(3);
        c.grave<"NUMERO_CCF">(41);
        graveRegistroTeste(e.PastaPDV, "CUPOM.DAT", c);
        RegCupomIDX idx;
        idx.grave<"DIA">(754059);
        idx.grave<"INDEXFIELD">(50006);
        graveRegistroTeste(e.PastaPDV, "CUPOM.IDX", idx);
        RegCupomProduto p;
        p.grave<"INDEXFIELD_CUPOM_MAIN">(50006);
        p.grave<"NUMERO_ITEM">(1);
        p.grave<"TIPOITEM">(2);
        p.grave<"PRODUTO_CODPEMU">(42);
        p.grave<"QUANTIDADE">(valorExportado("1,2345"));
        p.grave<"PRECO_VENDA">(valorExportado("8,1"));
        p.grave<"TOTAL">(valorExportado("9,9999"));
        p.grave<"PRODUTO_CODBARRAS">(Valor::deInteiro(78912345678951));
        p.grave<"DESCACRES_ITEM">(valorExportado("-0,125"));
        p.grave<"ALIQUOTA_ICMS">(valorExportado("18"));
        p.grave<"ICMSST">(true);
        p.grave<"VENDEDOR_CODPEMU">(12);
        graveRegistroTeste(e.PastaPDV, "CUPOM_PRODUTOS.DAT", p);
        p.grave<"NUMERO_ITEM">(2);
        p.grave<"TIPOITEM">(0);
        p.grave<"PRODUTO_CODPEMU">(20);
        p.grave<"PRODUTO_CODBARRAS">(Valor::deInteiro(78900001));
        p.grave<"ICMSST">(false);
        p.grave<"CANCELADO">(true);
        p.grave<"AUTOMACAO_DATA">(754059);
        p.grave<"AUTOMACAO_ENC">(valorExportado("1234,5678"));
        graveRegistroTeste(e.PastaPDV, "CUPOM_PRODUTOS.DAT", p);

        RegPagamentoCliente pg;
        pg.grave<"COD_CAIXA">(TurnoExportado);
        pg.grave<"CLIENTE_CODPEMU">(55);
        pg.grave<"FORMAPG_CODPEMU">(3);
        pg.grave<"VALOR_PAGO">(valorExportado("80,9999"));
        pg.grave<"DESCONTO">(valorExportado("0,5"));
        pg.grave<"VALOR">(valorExportado("81,4999"));
        graveRegistroTeste(e.PastaPDV, "PGTO_CLIENTE.DAT", pg);
        RegValePDV vale;
        vale.grave<"COD_CAIXA">(TurnoExportado);
        vale.grave<"CLIENTE_CODPEMU">(55);
        vale.grave<"VALOR">(valorExportado("-1,999"));
        graveRegistroTeste(e.PastaPDV, "VALE_PDV.DAT", vale);
        RegDespesaPDV despesa;
        despesa.grave<"COD_CAIXA">(TurnoExportado);
        despesa.grave<"CODPEMU_DESPESA">(4);
        despesa.grave<"OBSERVACAO">(QStringLiteral("LAVAGEM") + Fe + QStringLiteral("PISTA"));
        despesa.grave<"VALOR">(valorExportado("12,3456"));
        despesa.grave<"CODPEMU_OPERADOR">(7);
        graveRegistroTeste(e.PastaPDV, "DESPESAS_PDV.DAT", despesa);

        RegChequePDV cheque;
        cheque.grave<"CODIGO">(77);
        cheque.grave<"CAIXA">(TurnoExportado);
        cheque.grave<"CHAVE_DOCUMENTO">(50002);
        cheque.grave<"DATA_DEPOSITO">(754060);
        cheque.grave<"FORMA_PAGAMENTO">(3);
        cheque.grave<"RECEBIDO_POR">(1);
        cheque.grave<"CPFCNPJ">(Valor::deInteiro(12345678909));
        cheque.grave<"PLACA">(QStringLiteral("XYZ9876"));
        cheque.grave<"VEICULO">(QStringLiteral("GOL"));
        cheque.grave<"VALOR">(valorExportado("100"));
        cheque.grave<"NOME">(QStringLiteral("FULANO"));
        cheque.grave<"ENDERECO">(QStringLiteral("RUA A"));
        cheque.grave<"TELEFONE">(QStringLiteral("1133334444"));
        cheque.grave<"CHAVE_CHEQUE">(QStringLiteral("00112340000056789123456"));
        graveRegistroTeste(e.PastaPDV, "P6169001.DAT", cheque);
        RegIndiceCaixaCheque indiceCheque;
        indiceCheque.grave<"CAIXA">(TurnoExportado);
        indiceCheque.grave<"CODIGO">(77);
        graveRegistroTeste(e.PastaPDV, "P6169001.CX", indiceCheque);

        // An invoice receipt named twice by the shift's index, with a deleted invoice.
        RegReciboCaixa rc;
        rc.grave<"COD_CAIXA">(TurnoExportado);
        rc.grave<"RECIBO">(900);
        graveRegistroTeste(e.PastaDados, "W6169069REC.CX", rc);
        graveRegistroTeste(e.PastaDados, "W6169069REC.CX", rc);
        RegReciboFatura recibo;
        recibo.grave<"CODIGO">(900);
        recibo.grave<"COD_CAIXA">(TurnoExportado);
        recibo.grave<"FUNCIONARIO_CODPEMU">(7);
        recibo.grave<"CLIENTE_CODPEMU">(55);
        recibo.grave<"VALOR_DEVIDO">(valorExportado("150,255"));
        recibo.grave<"VALOR_RECEBIDO">(valorExportado("150,25"));
        graveRegistroTeste(e.PastaDados, "W6169069REC.DAT", recibo);
        RegFaturaRecibo fatura;
        fatura.grave<"RECIBO">(900);
        fatura.grave<"FATURA">(31);
        fatura.grave<"NUMERO">(Valor::deInteiro(4567));
        fatura.grave<"VALOR">(valorExportado("140"));
        fatura.grave<"MULTA">(valorExportado("2,8"));
        fatura.grave<"JUROS">(valorExportado("7,455"));
        fatura.grave<"TOTAL">(valorExportado("150,255"));
        graveRegistroTeste(e.PastaDados, "W6169069D.DAT", fatura);
        fatura.grave<"FATURA">(32);
        fatura.grave<"DELETED">(true);
        graveRegistroTeste(e.PastaDados, "W6169069D.DAT", fatura);
        RegPagamentoRecibo pagamento;
        pagamento.grave<"RECIBO">(900);
        pagamento.grave<"FORMAPG_CODPEMU">(3);
        pagamento.grave<"FORMAPG_TIPO">(1);
        pagamento.grave<"VALOR">(valorExportado("150,25"));
        pagamento.grave<"DATA_LIBERACAO">(754059);
        graveRegistroTeste(e.PastaDados, "W6169069P.DAT", pagamento);

        // Non-fiscal documents of the day before (left out) and of the opening day.
        RegDocumentoNaoFiscal nf;
        nf.grave<"DATA">(754058);
        nf.grave<"COO">(5);
        graveRegistroTeste(e.PastaPDV, "W6169153.DAT", nf);
        nf.grave<"DATA">(754059);
        nf.grave<"HORA">(3600);
        nf.grave<"NUMERO_PDV">(1);
        nf.grave<"NUMERO_SERIE_ECF">(QStringLiteral("BE0102"));
        nf.grave<"TIPO">(2);
        nf.grave<"COO">(7);
        nf.grave<"GNF">(3);
        nf.grave<"GRG">(1);
        nf.grave<"CRZ">(12);
        nf.grave<"DATA_MOVIMENTO">(754059);
        graveRegistroTeste(e.PastaPDV, "W6169153.DAT", nf);

        QDir().mkpath(e.PastaDados + "DOC/CX");
        estacao.escreva("DATA/DOC/CX/CX1500.LOG", "06:00 ABERTURA DO CAIXA\r\n");
        rode({"insert into SANGRIA_MAIN (INDEXFIELD, COD_CAIXA, DATA_HORA, CODPEMU_RESPONSAVEL, CODPEMU_FORMAPG, "
              "OBSERVACAO, VALOR, NUMERO_COO) values (7000001, 1500, 0, 7, 3, 'MALOTE', 200.456, 8)",
              "insert into CAIXAS_ABASTECIMENTOS_PENDENTES (INDEXFIELD, BICO_LMC, DATA, HORA, PPL, VOLUME, VALOR, "
              "CODIGO_VENDEDOR, ENCERRANTE_FINAL, INDEXFIELD_PEMUAUT) values (1500, 2, 754059, 900, 6.5, 10.25, "
              "66.63, 7, 1110.25, 4411)"});
    }

    // Closes the shift through the closing, which runs the export at its end.
    void FecheTurno() {
        PrepareEstacao(estacao.pasta(), TurnoExportado);
        PrepareMovimentosDoTurno();
        operador.conduza(TfrmFormasPgto_DetalharValor::NomeForma, DeclareValores).responda(mrYes).responda(mrOk);
        operador.responda(mrYes);
        operador.conduza(TfrmConfirmacaoValorFechamento::NomeValorEmMaos, ConfirmeValor).responda(mrYes);
        operador.conduza(TfrmConfirmacaoValorFechamento::NomeTrocoFinal, ConfirmeValor).responda(mrYes);
        operador.responda(mrYes).responda(mrOk);
        operador.responda(mrOk);  // "Caixa ... FECHADO com sucesso!"
        std::unique_ptr<FechamentoCaixa> f = IniciarFechamentoCaixa(TurnoExportado);
        ASSERT_TRUE(f);
        DigiteEncerrantes(*f);
        ASSERT_EQ(f->btnOkClick(), FechamentoCaixa::Fim::Fechado);
    }

    QString arquivo() const { return frmMain().PastaShare + "15122026.000"; }
    // A number gap of the document queue resolved and not yet exported.
    void insiraQuebraResolvida(int32_t chave, int32_t numero) {
        rode({QStringLiteral("insert into DFE_QUEBRA_SEQ (INDEXFIELD, SERIE, NUMERO, DATA, INDEXFIELD_ANT, "
                             "INDEXFIELD_POST, DFE_MAIN, STATUS, DATA_RECUPERACAO, MSG_RESPOSTA) values "
                             "(%1, 1, %2, 0, 0, 0, 0, 1000, '2026-12-14', 'RECUPERADA')")
                  .arg(chave)
                  .arg(numero)});
    }
    bool quebraExportada(int32_t chave) {
        return valor(QStringLiteral("select count(*) from DFE_QUEBRA_SEQ where INDEXFIELD = %1 and "
                                    "DATAHORA_EXPORTACAO is not null")
                         .arg(chave)) == "1";
    }
    QStringList linhasArquivo(const QString& nome) const {
        QFile f(nome);
        if (!f.open(QIODevice::ReadOnly)) return {};
        const QByteArray bytes = f.readAll();
        EXPECT_TRUE(bytes.endsWith("\r\n"));
        QStringList linhas = Codec::deWin1252(bytes).split(QStringLiteral("\r\n"));
        linhas.removeLast();
        return linhas;
    }
};

QStringList VaziosEsperados(int n, const QString& valor = {}) { return QStringList(n, valor); }

// What the export of another area's records changes in the shift's file.
struct OutrasAreas {
    QString contraValesEmitidos = "0,00";  // the header's total of purchase vouchers issued
    QString aferidoBico31 = "0.000";
    QStringList aposCheques, aposRecebimentos, aposLog, aposDeclarados, quebras;
};

// The payment area's line of the change allocation the fixture stores for its third coupon
// (type 1, auxiliary 7, 100,00), with its check field.
QString TrocoEsperado() { return assinadaEsperada("35", {"3", "0", "0", "1", "7", "0", "100,00", "0"}); }

// The line of a resolved number gap as insiraQuebraResolvida stores it.
QString QuebraEsperada(int32_t chave, int32_t numero) {
    return linhaEsperada("56", {QString::number(chave), QString::number(numero), "1", "1000", "14/12/2026", "RECUPERADA"});
}

QStringList LinhasEscritasAMao(const OutrasAreas& outras = {}) {
    const QStringList slotVazio{"0000", "0.00", "00/00/0000"};
    const auto documento = [&](const char* coo, const char* total, const char* chave, const QString& status) {
        return assinadaEsperada("01", QStringList{status, coo, "0", "", "00000000", "0", total} + slotVazio + slotVazio +
                                  slotVazio + slotVazio + slotVazio +
                                  QStringList{"0.00", "0.00", "0", "754059", "0", chave, "0", "0", "0", "0", "0", "C",
                                              "0", "0"} +
                                  VaziosEsperados(4) + QStringList{"0"} + VaziosEsperados(7) + VaziosEsperados(6, "0") + QStringList{"F"});
    };
    const auto item = [](const char* coo, const char* tipo, const char* codigo, const char* qde, const char* total,
                         const char* status, const char* dataAutomacao = "0") {
        return assinadaEsperada("02", {coo, tipo, codigo, qde, "0.000", total, "0000000000000", "0.000", "0,00", dataAutomacao, "0",
                               "0,00", " ", status, "0", "0,000"});
    };
    const QString fe(Fe);
    return QStringList{
        // Opening 100,00, withdrawal 200,00 and supply 50,00 of the entries; closed at 10:20 with
        // 1105,50 and a difference of -5,50, final change 30,00; last open shift, first closing.
        assinadaEsperada("00", {"00001500", "15/12/2026", "10:20", "007", "100.00", "200.00", "50.00", "1105.50", "-5.50",
                        "000000000000", "30.00", "15/12/2026", "06:00", "1", "3.2.1", "11222333000181", "PISTA",
                        "JOAO", outras.contraValesEmitidos, "", "0", "F", "T", "1", "F"}),
        documento("00000001", "300.00", "50001", "N"),
        item("00000001", "1", "000", "50.000", "300.00", "N"),
        documento("00000002", "259.00", "50002", "N"),
        item("00000002", "1", "000", "50.000", "250.00", "N"),
        item("00000002", "0", "000000", "2.000", "9.00", "N"),
        documento("00000003", "300.00", "50003", "N"),
        item("00000003", "1", "000", "50.000", "300.00", "N"),
        documento("00000004", "4.50", "50004", "N"),
        // Cancelled by itself: no automation date; in a cancelled document: it keeps it.
        item("00000004", "0", "000000", "1.000", "4.50", "C", "-999"),
        item("00000004", "0", "000000", "1.000", "4.50", "N"),
        documento("00000005", "4.50", "50005", "C"),
        item("00000005", "0", "000000", "1.000", "4.50", "C"),
        // Total and amounts cut, not rounded; the 31/02 deposit takes the closing date.
        assinadaEsperada("01", {"N", "00000006", "-1000", "ABC1D23", "00123456", "12", "10.00", "0003", "12.50", "15/12/2026",
                        "0003", "0.00", "15/12/2026", "0000", "0.00", "00/00/0000", "0000", "0.00", "00/00/0000",
                        "0000", "0.00", "00/00/0000", "2.50", "0.00", "3", "754059", "875", "50006", "0", "0", "0",
                        "0", "0", "C", "0", "41", "", "", "", "", "0", "", "", "", "", "", "", "POSTO AMIGO", "0",
                        "0", "0", "0", "0", "0", "F"}),
        assinadaEsperada("02", {"00000006", "2", "042", "1.234", "8.100", "9.99", "7891234567895", "0.000", "-0,12", "0", "0",
                        "18,00", "X", "N", "12", "0,000"}),
        assinadaEsperada("02", {"00000006", "0", "000020", "1.234", "8.100", "9.99", "0000078900001", "0.000", "-0,12",
                        "-999", "0", "18,00", " ", "C", "12", "1234,567"}),
        assinadaEsperada("03", {"031", "1000.000", "1100.000", "1102.000", outras.aferidoBico31, "6.000", "N", "0,000"}),
        assinadaEsperada("03", {"032", "500.000", "550.000", "550.000", "0.000", "5.000", "N", "0,000"}),
        assinadaEsperada("04", {"00055", "00003", "80.99", "0.50", "81.49"}),
        assinadaEsperada("05", {"00055", "-1.99"}),
        // The separator inside the note would have shifted the reader's fields.
        assinadaEsperada("06", {"00004", "12.34", "LAVAGEM PISTA", "7"}),
        assinadaEsperada("07", {"12345678909", "FULANO", "1133334444", "001", "1234", "0000056789", "123456", "100.00",
                        "16/12/2026", "XYZ9876", "GOL", "RUA A", "", "3", "7", "0", "50002", "", "0"})}
        + outras.aposCheques + QStringList{
        // The receipt named twice goes once; its deleted invoice stays out.
        assinadaEsperada("10", {"900", "7", "55", "150,25", "150,25"}),
        assinadaEsperada("11", {"31", "4567", "140,00", "2,80", "7,45", "150,25"}),
        assinadaEsperada("12", {"3", "1", "754059", "0", "150,25"})}
        + outras.aposRecebimentos + QStringList{
        assinadaEsperada("17", {EmbaralheTexto("1", ConstantesVerificacao::ExportacaoLarguraTanque),
                        EmbaralheTexto("15000", ConstantesVerificacao::ExportacaoLarguraMedicao)}),
        assinadaEsperada("17", {EmbaralheTexto("2", ConstantesVerificacao::ExportacaoLarguraTanque),
                        EmbaralheTexto("8000,5", ConstantesVerificacao::ExportacaoLarguraMedicao)}),
        linhaEsperada("L", {"06:00 ABERTURA DO CAIXA"})}
        + outras.aposLog + QStringList{
        linhaEsperada("26", {"754059", "3600", "1", "BE0102", "2", "7", "3", "1", "0", "12", "754059"}),
        assinadaEsperada("29", {"7000001", "0", "7", "3", "0", "MALOTE", "200,46", "8", "0", "", "", "0", "0", "F", "", "",
                        "", ""}),
        // The change allocation of the fixture's third coupon, from the payment area, at its place.
        TrocoEsperado(),
        linhaEsperada("48", {"1500", "2", "754059", "900", "6,5", "10,25", "66,63", "7", "1110,25", "4411"}),
        linhaEsperada("54", {"1500", "1", "0", "600", "754059", "620"}),
        linhaEsperada("54", {"1500", "3", "0", "259", "754059", "620"})}
        + outras.aposDeclarados + outras.quebras;
}

// The file as the closing leaves it, equal to the lines written from the layouts.
// An invoice receipt's cheque keeps a document key of its own in the station's file; the back
// office still reads the receipt's number in the export, as before.
TEST_F(ExportacaoCaixaTest, ChequeDeReciboExportadoComONumeroDoRecibo) {
    const EstadoMain& e = frmMain();
    const std::pair<int32_t, const char*> casos[] = {
        {50002, "50002"}, {ChaveDocumentoReciboFatura(900), "900"}, {ChaveDocumentoReciboFatura(1), "1"}, {-1, "-1"}};
    int32_t codigo = 0;
    for (const auto& [chave, exportado] : casos) {
        RegChequePDV cheque;
        cheque.grave<"CODIGO">(++codigo);
        cheque.grave<"CAIXA">(TurnoExportado);
        cheque.grave<"CHAVE_DOCUMENTO">(chave);
        cheque.grave<"VALOR">(Valor::deInteiro(10));
        graveRegistroTeste(e.PastaPDV, "P6169001.DAT", cheque);
        RegIndiceCaixaCheque indice;
        indice.grave<"CAIXA">(TurnoExportado);
        indice.grave<"CODIGO">(codigo);
        graveRegistroTeste(e.PastaPDV, "P6169001.CX", indice);
    }
    QStringList linhas;
    ASSERT_TRUE(ExporteChequesCaixa(TurnoExportado, linhas));
    ASSERT_EQ(linhas.size(), std::size(casos));
    for (int i = 0; i < linhas.size(); ++i) {
        QStringList campos;
        SepareCampos(Fe, linhas[i], campos);
        EXPECT_EQ(campos.value(17), QString::fromLatin1(casos[i].second)) << linhas[i].toStdString();
    }
}

TEST_F(ExportacaoCaixaTest, FechamentoDeixaOArquivoDoTurnoIgualAoEscritoAMao) {
    // A number gap resolved and not yet exported: listed, then marked once the file is on disk.
    insiraQuebraResolvida(12, 34);
    FecheTurno();
    OutrasAreas outras;
    outras.quebras = {QuebraEsperada(12, 34)};
    const QStringList esperado = LinhasEscritasAMao(outras);
    const QStringList lido = linhasArquivo(arquivo());
    EXPECT_EQ(lido.size(), esperado.size()) << lido.join('\n').toStdString();
    for (int i = 0; i < std::min(lido.size(), esperado.size()); ++i) EXPECT_EQ(lido[i], esperado[i]) << "linha " << i + 1;
    EXPECT_TRUE(quebraExportada(12));
    // A station without Z records has no section of them, and nothing is named missing.
    EXPECT_FALSE(QFile::exists(frmMain().PastaLog + "FUNCIONALIDADES AUSENTES.LOG"));
    // The deposit date that is no date was told to the operator.
    bool avisado = false;
    for (const PedidoOperador& p : operador.pedidos())
        avisado |= p.texto.startsWith(QString::fromUtf8("ATENÇÃO - CUPOM 6\r\rRegistro da data de depósito"));
    EXPECT_TRUE(avisado);
    // Its history copy and both signatures.
    EXPECT_EQ(linhasArquivo(PastaHistoricoCaixas() + "15122026.000"), esperado);
    EXPECT_TRUE(ArquivoSGNValido(arquivo(), ConstantesVerificacao::ExportacaoLarguraAssinatura));
    EXPECT_TRUE(ArquivoSGNValido(PastaHistoricoCaixas() + "15122026.000",
                                 ConstantesVerificacao::ExportacaoLarguraAssinatura));
}

// The back office's company code comes from the station's SYSTEM.INI, where the data update writes
// it, wherever the process was started from.
TEST_F(ExportacaoCaixaTest, TheCompanyCodeIsTheStationsWhateverTheProcesssFolder) {
    ASSERT_TRUE(GraveConfigArquivo(caminho(frmMain().PastaPrograma, "SYSTEM.INI"), "Empresa", "CODIGO_EMPRESA_PEMU",
                                   "123456789012"));
    QTemporaryDir outra;
    const QString anterior = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(outra.path()));
    FecheTurno();
    QDir::setCurrent(anterior);
    const QStringList lido = linhasArquivo(arquivo());
    ASSERT_FALSE(lido.isEmpty());
    EXPECT_TRUE(lido[0].contains(Fe + QStringLiteral("123456789012") + Fe)) << lido[0].toStdString();
}

// A SYSTEM.INI that is there and is not read up to the company code leaves the export owed: never
// a file with a code nobody read, and the file written before stays as it was. Without the file,
// the code is the zeros and the log says the file was not there.
TEST_F(ExportacaoCaixaTest, ASystemIniNotReadWholeLeavesTheExportOwed) {
    const QString ini = caminho(frmMain().PastaPrograma, "SYSTEM.INI");
    ASSERT_TRUE(GraveConfigArquivo(ini, "Empresa", "EXPORTPATH", "X"));
    ASSERT_TRUE(GraveConfigArquivo(ini, "Empresa", "CODIGO_EMPRESA_PEMU", "123456789012"));
    FecheTurno();
    const auto conteudo = [this] {
        QFile f(arquivo());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const QByteArray antes = conteudo();
    ASSERT_FALSE(antes.isEmpty());
    QFile inteiro(ini);
    ASSERT_TRUE(inteiro.open(QIODevice::ReadOnly));
    const QByteArray bytes = inteiro.readAll();
    inteiro.close();
    for (const bool pasta : {false, true}) {
        SCOPED_TRACE(pasta ? "a folder named SYSTEM.INI" : "cut before the code");
        ASSERT_TRUE(QFile::remove(ini));
        if (pasta) ASSERT_TRUE(QDir().mkpath(ini));
        else {
            QFile f(ini);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            ASSERT_EQ(f.write(bytes.left(bytes.size() - 100)), bytes.size() - 100);
        }
        operador.responda(mrOk);
        EXPECT_FALSE(ExporteCaixaRetaguarda(TurnoExportado));
        EXPECT_TRUE(operador.pedidos().last().texto.startsWith(
            QString::fromUtf8("EXPORTAÇÃO: Erro em disco ao ler o código da empresa em ")))
            << operador.pedidos().last().texto.toStdString();
        EXPECT_EQ(conteudo(), antes);
        if (pasta) ASSERT_TRUE(QDir(ini).removeRecursively());
        else ASSERT_TRUE(QFile::remove(ini));
        ASSERT_TRUE(QFile(ini).open(QIODevice::WriteOnly));  // a stand-in the next case removes
    }
    ASSERT_TRUE(QFile::remove(ini));
    operador.responda(mrOk);  // the cheque's deposit date
    ASSERT_TRUE(ExporteCaixaRetaguarda(TurnoExportado));
    const QStringList lido = linhasArquivo(arquivo());
    ASSERT_FALSE(lido.isEmpty());
    EXPECT_TRUE(lido[0].contains(Fe + QStringLiteral("000000000000") + Fe)) << lido[0].toStdString();
    QStringList log;
    CarregueArquivoTexto(caminho(frmMain().PastaLog, "SYSTEM " + ::relogio().agora().toString("MM-yyyy") + ".LOG"), log);
    EXPECT_EQ(log.filter(QStringLiteral("SYSTEM.INI nao encontrado: codigo da empresa 000000000000")).size(), 1);
}

// A record file of the shift that is there and cannot be read leaves the export owed: never a file
// without that section, and the file written before stays as it was.
TEST_F(ExportacaoCaixaTest, ArquivoDoTurnoQueNaoSeLeDeixaAExportacaoPendente) {
    FecheTurno();
    const QByteArray antes = [this] {
        QFile f(arquivo());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    ASSERT_FALSE(antes.isEmpty());
    for (const char* nome : {"CAIXAS_ENCERRANTES.DAT", "PGTO_CLIENTE.DAT", "VALE_PDV.DAT", "DESPESAS_PDV.DAT",
                             "P6169001.CX", "P6169001.DAT", "W6169069REC.CX", "W6169069REC.DAT", "W6169069D.DAT",
                             "W6169069P.DAT", "W6169162.DAT"}) {
        SCOPED_TRACE(nome);
        AcessoArquivosFalhos acesso;
        acesso.nomesInacessiveis = {QString::fromLatin1(nome)};
        operador.responda(mrOk).responda(mrOk);  // the cheque's deposit date, then the export owed
        EXPECT_FALSE(ExporteCaixaRetaguarda(TurnoExportado));
        EXPECT_TRUE(operador.pedidos().last().texto.startsWith(QString::fromUtf8("EXPORTAÇÃO: Erro em disco ao ler")))
            << operador.pedidos().last().texto.toStdString();
        QFile f(arquivo());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), antes);
    }
    // The documents of a shift kept in the record files: a file there that cannot be opened or
    // read is never a shift without documents.
    struct CasoCupons {
        QString nome;
        bool abre;  // it opens and every read fails
    };
    const CasoCupons casos[] = {{"CUPOM.DAT", false}, {"CUPOM.IDX", false}, {"CUPOM_PRODUTOS.DAT", false},
                                {"CUPOM.DAT", true},  {"CUPOM.IDX", true},  {"CUPOM_PRODUTOS.DAT", true}};
    for (const CasoCupons& c : casos) {
        SCOPED_TRACE(c.nome.toStdString() + (c.abre ? " unreadable" : " not opened"));
        AcessoArquivosFalhos acesso;
        if (c.abre) acesso.nomesIlegiveis = {c.nome};
        else acesso.nomesInacessiveis = {c.nome};
        operador.responda(mrOk);
        EXPECT_FALSE(ExporteCaixaRetaguarda(TurnoExportado));
        EXPECT_EQ(operador.pedidos().last().texto, QString::fromUtf8("EXPORTAÇÃO: Erro em disco ao ler os cupons fiscais do caixa!"));
        QFile f(arquivo());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), antes);
    }
    // A shift without entries takes its withdrawals, supplies and vouchers from their own files:
    // one there and unreadable is never a shift without them.
    {
        const QString lancamentos = ArquivoLancamentos();
        ASSERT_TRUE(QFile::rename(lancamentos, lancamentos + ".guardado"));
        {
            QFile vazio(lancamentos);
            ASSERT_TRUE(vazio.open(QIODevice::WriteOnly));
        }
        struct CasoMovimento {
            QString pasta, nome;
            int tamanho;
            const char* aviso;
        };
        const EstadoMain& e = frmMain();
        const CasoMovimento casos[] = {
            {e.PastaDados, "W6169033.DAT", RegSangria::Tamanho, "ao ler sangrias e suprimentos do caixa!"},
            {e.PastaPDV, "W6169123A.DAT", RegValeFrete::Tamanho, "ao ler os vales do caixa!"},
            {e.PastaPDV, "W6169152.DAT", RegEmissaoContraVale::Tamanho, "ao ler os vales do caixa!"},
            {e.PastaPDV, "W6169154.DAT", RegRecebimentoContraVale::Tamanho, "ao ler os vales do caixa!"}};
        for (const CasoMovimento& c : casos) {
            SCOPED_TRACE(c.nome.toStdString());
            // A file with a record of another shift, when the station has none.
            const QString nome = c.pasta + c.nome;
            const bool havia = QFile::exists(nome);
            if (!havia) {
                QFile f(nome);
                ASSERT_TRUE(f.open(QIODevice::WriteOnly));
                QByteArray registro(c.tamanho, '\0');
                registro[0] = 1;
                ASSERT_EQ(f.write(registro), c.tamanho);
            }
            AcessoArquivosFalhos acesso;
            acesso.nomesIlegiveis = {c.nome};
            operador.responda(mrOk);
            EXPECT_FALSE(ExporteCaixaRetaguarda(TurnoExportado));
            EXPECT_EQ(operador.pedidos().last().texto, QString::fromUtf8("EXPORTAÇÃO: Erro em disco ") + QString::fromUtf8(c.aviso));
            if (!havia) ASSERT_TRUE(QFile::remove(nome));
            QFile f(arquivo());
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_EQ(f.readAll(), antes);
        }
        ASSERT_TRUE(QFile::remove(lancamentos));
        ASSERT_TRUE(QFile::rename(lancamentos + ".guardado", lancamentos));
    }
    // The shift's log, there and unreadable (a folder in its place), leaves it owed too.
    const QString log = frmMain().PastaDados + "DOC/CX/CX" + QString::number(TurnoExportado) + ".LOG";
    ASSERT_TRUE(QFile::rename(log, log + ".guardado"));
    ASSERT_TRUE(QDir().mkpath(log));
    operador.responda(mrOk).responda(mrOk);
    EXPECT_FALSE(ExporteCaixaRetaguarda(TurnoExportado));
    ASSERT_TRUE(QDir(log).removeRecursively());
    ASSERT_TRUE(QFile::rename(log + ".guardado", log));
    // Readable again, the same file is written.
    operador.responda(mrOk);
    EXPECT_TRUE(ExporteCaixaRetaguarda(TurnoExportado));
    QFile f(arquivo());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), antes);
}

// A reader of its own: every line split into its tag and values, the check field verified, and
// the figures added up against the shift's.
struct LinhaLida {
    QString tag;
    QStringList campos;
};

// Cents of a value with a point or a comma and two or three decimals ("-5.50", "150,25").
int64_t centavos(const QString& texto) {
    QString t = texto;
    t.replace(',', '.');
    const bool negativo = t.startsWith('-');
    if (negativo) t.remove(0, 1);
    const QStringList partes = t.split('.');
    int64_t c = partes[0].toLongLong() * 100 + (partes.size() > 1 ? partes[1].left(2).leftJustified(2, '0').toLongLong() : 0);
    return negativo ? -c : c;
}

QList<LinhaLida> leiaArquivo(const QStringList& linhas) {
    static const QStringList comVerificacao = {"00", "01", "02", "03", "04", "05", "06", "07", "10", "11", "12", "13",
                                               "15", "16", "17", "21", "22", "29", "30", "31", "32", "35", "88"};
    static const QStringList ordem = {"00", "B1", "01", "03", "04", "05", "06", "07", "13", "10", "15", "16", "17",
                                      "L",  "19", "21", "22", "27", "26", "29", "31", "30", "35", "37", "38", "42",
                                      "43", "46", "47", "44", "45", "48", "49", "50", "51", "52", "53", "54", "55",
                                      "56", "88"};
    const auto posicao = [](QString tag) {
        if (tag == "02") tag = "01";
        if (tag == "11" || tag == "12") tag = "10";
        if (tag == "32") tag = "31";
        return ordem.indexOf(tag);
    };
    QList<LinhaLida> lidas;
    int anterior = 0;
    for (const QString& l : linhas) {
        EXPECT_TRUE(l.startsWith(Fe) && l.endsWith(Fe)) << l.toStdString();
        LinhaLida lida;
        lida.campos = l.mid(1, l.size() - 2).split(QString(Fe) + Fe);
        lida.tag = lida.campos.takeFirst();
        EXPECT_GE(posicao(lida.tag), anterior) << l.toStdString();
        anterior = posicao(lida.tag);
        if (comVerificacao.contains(lida.tag) || (lida.tag == "55" && lida.campos.value(0) == "03")) {
            const QString verificacao = lida.campos.takeLast();
            const QString corpo = l.left(l.size() - verificacao.size() - 2);
            EXPECT_EQ(verificacao, ReturnHashSenha(corpo, Fe, ConstantesVerificacao::ExportacaoDivisor)) << l.toStdString();
        }
        lidas << lida;
    }
    return lidas;
}

TEST_F(ExportacaoCaixaTest, LeitorDoArquivoReencontraOsNumerosDoTurno) {
    FecheTurno();
    const QList<LinhaLida> lidas = leiaArquivo(linhasArquivo(arquivo()));
    std::map<QString, int> quantas;
    int64_t vendas = 0, itensDocumento = 0, totalDocumento = 0, litros = 0, declarado = 0;
    QString statusDocumento;
    const auto fecheDocumento = [&] {
        // The items of a valid document add up to its total, but for the cents cut.
        if (statusDocumento == "N") EXPECT_LE(std::abs(itensDocumento - totalDocumento), 1);
        itensDocumento = 0;
    };
    QStringList medicoes;
    for (const LinhaLida& l : lidas) {
        ++quantas[l.tag];
        if (l.tag == "00") {
            EXPECT_EQ(l.campos[0].toInt(), TurnoExportado);
            EXPECT_EQ(centavos(l.campos[4]), 10000);   // opening
            EXPECT_EQ(centavos(l.campos[5]), 20000);   // withdrawal
            EXPECT_EQ(centavos(l.campos[6]), 5000);    // supply
            EXPECT_EQ(centavos(l.campos[7]), 110550);  // closing
            EXPECT_EQ(centavos(l.campos[8]), -550);    // difference
            EXPECT_EQ(centavos(l.campos[10]), 3000);   // final change
        } else if (l.tag == "01") {
            fecheDocumento();
            statusDocumento = l.campos[0];
            totalDocumento = centavos(l.campos[6]);
            if (statusDocumento == "N") vendas += totalDocumento;
        } else if (l.tag == "02") {
            if (l.campos[13] == "N") {
                itensDocumento += centavos(l.campos[5]);
                if (l.campos[1] == "1") litros += centavos(l.campos[3]);
            }
        } else if (l.tag == "03") {
            // The system's final totalizer less the initial one is what the fuel items sold.
            litros -= centavos(l.campos[2]) - centavos(l.campos[1]);
        } else if (l.tag == "17") {
            medicoes << DesembaralheTexto(l.campos[0], ConstantesVerificacao::ExportacaoLarguraTanque) + "=" +
                            DesembaralheTexto(l.campos[1], ConstantesVerificacao::ExportacaoLarguraMedicao);
        } else if (l.tag == "54") {
            declarado += l.campos[3].toLongLong();
        }
    }
    fecheDocumento();
    EXPECT_EQ(vendas, 86350 + 1000);  // the fixture's sales and the document found by its date
    EXPECT_EQ(litros, 0);
    EXPECT_EQ(medicoes, QStringList({"1=15000", "2=8000,5"}));
    EXPECT_EQ(declarado, 600 + 259);
    EXPECT_EQ(quantas["01"], 6);
    EXPECT_EQ(quantas["02"], 9);
    EXPECT_EQ(quantas["10"], 1);
}

// The sections of the other areas at their places, the keyed ones fed with the keys the shift's
// entries name; the calibrated litres in the totalizer lines and the cash receipts written here.
TEST_F(ExportacaoCaixaTest, MovimentosDasOutrasAreasEntramNosSeusLugares) {
    FecheTurno();
    const EstadoMain& e = frmMain();
    RegAfericao a;
    a.grave<"COD_CAIXA">(TurnoExportado);
    a.grave<"BICO">(1);
    a.grave<"BICO_CODPEMU">(31);
    a.grave<"VOLUME">(valorExportado("20"));
    graveRegistroTeste(e.PastaPDV, "AFERICAO.DAT", a);
    a.grave<"VOLUME">(valorExportado("10"));
    graveRegistroTeste(e.PastaPDV, "AFERICAO.DAT", a);
    a.grave<"COD_CAIXA">(TurnoExportado + 1);  // another shift's
    graveRegistroTeste(e.PastaPDV, "AFERICAO.DAT", a);
    RegReceitaPDV receita;
    receita.grave<"COD_CAIXA">(TurnoExportado);
    receita.grave<"CODPEMU_RECEITA">(9);
    receita.grave<"VALOR">(valorExportado("45,678"));
    receita.grave<"OBSERVACAO">(QStringLiteral("ALUGUEL"));
    receita.grave<"CODPEMU_FORMAPG">(3);
    receita.grave<"DATA_DEPOSITO">(QStringLiteral("20/12/2026"));
    receita.grave<"DOCUMENTO">(QStringLiteral("NF123"));
    receita.grave<"CODPEMU_OPERADOR">(7);
    graveRegistroTeste(e.PastaPDV, "W6169194.DAT", receita);
    const auto lancamento = [&](int32_t tipo, int32_t codigo, const char* valor) {
        RegLancamentoCaixa l;
        l.grave<"CODIGO_CAIXA">(TurnoExportado);
        l.grave<"TIPO">(tipo);
        l.grave<"CODIGO_TIPO">(codigo);
        l.grave<"VALOR">(valorExportado(valor));
        graveRegistroTeste(e.PastaPDV, "CAIXAS_LANCAMENTOS.DAT", l);
    };
    lancamento(5, 801, "300");
    lancamento(5, 801, "300");  // named twice, written once
    lancamento(6, 901, "25,5");
    lancamento(7, 902, "10");
    estacao.escreva("DATA/WC6169099.PEMU", "OP99_TROCA_VALORES_ATIVA=T\r\n");
    estacao.escreva("DATA/ZORI.ON", "");
    RegCupomIDX idx;  // a sale of the day with a shop item, already named by its entry
    idx.grave<"DIA">(754059);
    idx.grave<"INDEXFIELD">(50002);
    graveRegistroTeste(e.PastaPDV, "CUPOM.IDX", idx);

    // What the other areas keep of those keys: the freight-voucher exchange 801 with one voucher,
    // the purchase voucher 901 issued and 902 received, and a value exchange of the shift.
    RegValeFrete troca;
    troca.grave<"INDEXFIELD">(801);
    troca.grave<"CODIGO_CAIXA">(TurnoExportado);
    troca.grave<"NUMERO_PDV">(1);
    troca.grave<"FUNCIONARIO">(1);
    ASSERT_EQ(VALEFRETE_SAVEMainArq(troca), 0);
    RegDocumentoValeFrete vale;
    vale.grave<"INDEXFIELD">(801);
    vale.grave<"NUMERO">(4455);
    vale.grave<"EMISSAO">(754059);
    vale.grave<"CODIGO_CONTROLE">(QStringLiteral("CTRL1"));
    vale.grave<"VALOR">(valorExportado("300"));
    ASSERT_EQ(VALEFRETE_SAVEDOCUMENTOS(vale), 0);
    RegEmissaoContraVale emitido;
    emitido.grave<"INDEXFIELD">(901);
    emitido.grave<"COD_CAIXA">(TurnoExportado);
    emitido.grave<"NUMERO">(Valor::deInteiro(61));
    emitido.grave<"CUPOM">(50002);
    emitido.grave<"VALOR">(valorExportado("25,5"));
    graveRegistroTeste(e.PastaPDV, "W6169152.DAT", emitido);
    RegRecebimentoContraVale recebido;
    recebido.grave<"INDEXFIELD">(902);
    recebido.grave<"COD_CAIXA">(TurnoExportado);
    recebido.grave<"NUMERO">(Valor::deInteiro(62));
    recebido.grave<"VALOR">(valorExportado("10"));
    graveRegistroTeste(e.PastaPDV, "W6169154.DAT", recebido);
    {
        const QString dia = QString::number(DataToDiaSerial(QStringLiteral("15/12/2026")));
        rode({QStringLiteral("insert into TROCA_VALORES_MAIN values (%1, %1, 1, 70, 0, %2, 600)").arg(TurnoExportado).arg(dia),
              QStringLiteral("insert into TROCA_VALORES_RECEBIMENTOS values (%1, 1, 3, 3, 3, 100, 0, 0)").arg(TurnoExportado),
              QStringLiteral("insert into TROCA_VALORES_TROCO values (%1, 1, 1, 1, 1, 100, 0, 0)").arg(TurnoExportado)});
    }
    const auto afericao = [](const char* litros) {
        return linhaEsperada("19", {"31", litros, "", "", "", "", "", "", "", "0", "0", "0", "0", "0,00", "0"});
    };
    const QStringList afericoes{afericao("20,000"), afericao("10,000")};
    const QStringList trocas{linhaEsperada("55", {"00", "1500", "1500", "754059", "600", "70", "0"}),
                             linhaEsperada("55", {"01", "1500", "1500", "1", "3", "3", "100,00", "0", "0"}),
                             linhaEsperada("55", {"02", "1500", "1500", "1", "1", "1", "100,00", "0", "0"})};
    operador.responda(mrOk);  // the deposit date that is no date
    ASSERT_TRUE(ExporteCaixaRetaguarda(TurnoExportado));

    OutrasAreas outras;
    outras.contraValesEmitidos = "25,50";
    outras.aferidoBico31 = "30.000";
    outras.aposCheques = {assinadaEsperada("13", {"801", "4455", "754059", "0", "0", "1", "", "0", "CTRL1", "300,00",
                                                  "300,00", "0,00", "1", "0", "0", "0", "0", "0", "0"})};
    outras.aposRecebimentos = {assinadaEsperada("15", {"901", "61", "50002", "25,50"}),
                               assinadaEsperada("16", {"902", "62", "10,00"})};
    outras.aposLog = afericoes + QStringList{assinadaEsperada("21", {"9", "45,67", "ALUGUEL", "3", "20/12/2026", "NF123", "7"})};
    outras.aposDeclarados = trocas;
    const QStringList esperado = LinhasEscritasAMao(outras);
    const QStringList lido = linhasArquivo(arquivo());
    EXPECT_EQ(lido.size(), esperado.size()) << lido.join('\n').toStdString();
    for (int i = 0; i < std::min(lido.size(), esperado.size()); ++i) EXPECT_EQ(lido[i], esperado[i]) << "linha " << i + 1;

    // The reader: every check field holds, the sections in their order, and the litres each
    // nozzle's totalizer line counts as calibrated are those of its calibrations.
    std::map<QString, int64_t> aferidoPorBico, calibracoes;
    for (const LinhaLida& l : leiaArquivo(lido)) {
        if (l.tag == "03") aferidoPorBico[QString::number(l.campos[0].toInt())] = centavos(l.campos[4]);
        if (l.tag == "19") calibracoes[l.campos[0]] += centavos(l.campos[1]);
    }
    EXPECT_EQ(calibracoes["31"], 3000);
    EXPECT_EQ(aferidoPorBico["31"], calibracoes["31"]);
    EXPECT_EQ(aferidoPorBico["32"], 0);
    // With ZORI.ON the products of the opening day go to the outside system's folder.
    EXPECT_TRUE(QFile::exists(e.PastaShare + "ZORI/1122233300018115122026.TXT"));
}

// Registers sharing nozzles: each totalizer line says so and carries the litres the exported
// shift's own coupons sold through the nozzle, not those of the other register's shift.
struct CasoMultiplosCaixas {
    bool multiplos;
    QStringList bico31, bico32;  // the last two values of each nozzle's totalizer line
};

TEST_F(ExportacaoCaixaTest, EncerrantesDeCaixasQueDividemBicosTrazemOsLitrosDoTurno) {
    FecheTurno();
    // The other register's shift sells 100 litres on nozzle 1 and 50 on nozzle 2 too.
    graveCaixa(2, "LOJA", 2);
    PrepareTurno(TurnoExportado + 1);
    rode({"update CAIXAS_TOTAL set CAIXA=2 where INDEXFIELD=1501"});
    const CasoMultiplosCaixas casos[] = {
        {false, {"N", "0,000"}, {"N", "0,000"}},
        {true, {"S", "100,000"}, {"S", "50,000"}},
    };
    for (const CasoMultiplosCaixas& caso : casos) {
        SCOPED_TRACE(caso.multiplos);
        frmMain().ModoMultiplosCaixas = caso.multiplos;
        operador.responda(mrOk);  // the deposit date that is no date
        const bool exportado = ExporteCaixaRetaguarda(TurnoExportado);
        frmMain().ModoMultiplosCaixas = false;
        ASSERT_TRUE(exportado);
        QStringList linhas03;
        for (const QString& l : linhasArquivo(arquivo()))
            if (l.startsWith(linhaEsperada("03", {}))) linhas03 << l;
        const QStringList inicio31{"031", "1000.000", "1100.000", "1102.000", "0.000", "6.000"};
        const QStringList inicio32{"032", "500.000", "550.000", "550.000", "0.000", "5.000"};
        EXPECT_EQ(linhas03, QStringList({assinadaEsperada("03", inicio31 + caso.bico31),
                                         assinadaEsperada("03", inicio32 + caso.bico32)}));
    }
}

// Many keys of a sorted record file read at once give what a search of each key and a read
// onward give, whatever the spacing of the keys sought: runs of equal keys, gaps in the file,
// keys missing, before the first record and past the last.
struct CasoLeituraChaves {
    const char* nome;
    std::vector<int32_t> chaves;
};

TEST_F(ExportacaoCaixaTest, LeituraDeMuitasChavesIgualABuscaDeCadaUma) {
    // 8-byte records: the key and the record's place. Keys 0, 5, 10, ... three records each, then
    // a jump of a hundred thousand halfway.
    const QString nome = estacao.pasta() + "CHAVES.DAT";
    std::vector<std::pair<int32_t, int32_t>> registros;
    for (int32_t i = 0; i < 1800; ++i) registros.push_back({i / 3 * 5 + (i >= 900 ? 100000 : 0), i});
    {
        QFile f(nome);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        for (const auto& [chave, lugar] : registros) {
            f.write(reinterpret_cast<const char*>(&chave), 4);
            f.write(reinterpret_cast<const char*>(&lugar), 4);
        }
    }
    std::vector<int32_t> todas, esparsas, faltantes;
    for (const auto& r : registros)
        if (todas.empty() || todas.back() != r.first) todas.push_back(r.first);
    for (size_t i = 0; i < todas.size(); i += 97) esparsas.push_back(todas[i]);
    for (int32_t k = -3; k < 104000; k += 331) faltantes.push_back(k);
    const CasoLeituraChaves casos[] = {
        {"todas", todas},
        {"esparsas", esparsas},
        {"faltantes e fora do arquivo", faltantes},
        {"primeira e ultima", {0, 102995}},
        {"so a ultima", {102995}},
        {"depois do fim", {200000}},
    };
    auto a = abraArquivoRegistros(nome, 8, ModoAbertura::Leitura);
    ASSERT_TRUE(a);
    for (const CasoLeituraChaves& caso : casos) {
        SCOPED_TRACE(caso.nome);
        std::vector<std::pair<int32_t, int32_t>> esperado, lido;
        for (const int32_t chave : caso.chaves) {
            char r[8];
            for (int64_t p = BusqueRegistroPorChave(*a, chave, r); p >= 0 && p < int64_t(registros.size()); ++p) {
                if (registros[size_t(p)].first != chave) break;
                esperado.push_back(registros[size_t(p)]);
            }
        }
        ASSERT_TRUE(LeiaRegistrosDasChaves(*a, caso.chaves, [&](int32_t chave, const char* r) {
            int32_t lugar = 0;
            memcpy(&lugar, r + 4, 4);
            lido.push_back({chave, lugar});
        }));
        EXPECT_EQ(lido, esperado);
    }
    // A range of keys: every record from the first key to the last, across the jump.
    std::vector<int32_t> faixa, esperadaFaixa;
    for (const auto& [chave, lugar] : registros)
        if (chave >= 1493 && chave <= 101502) esperadaFaixa.push_back(lugar);
    ASSERT_TRUE(PercorraFaixaChaves(*a, 1493, 101502, [&](const char* r) {
        int32_t lugar = 0;
        memcpy(&lugar, r + 4, 4);
        faixa.push_back(lugar);
        return false;
    }));
    EXPECT_EQ(faixa, esperadaFaixa);
}

// The products a day sold, one line of fixed width per product and barcode.
TEST_F(ExportacaoCaixaTest, ProdutosDoDiaSomadosPorProdutoECodigoDeBarras) {
    const EstadoMain& e = frmMain();
    constexpr int32_t Dia = 754100;
    const auto cupom = [&](int32_t chave, bool cancelado) {
        RegCupom c;
        c.grave<"INDEXFIELD">(chave);
        c.grave<"CANCELADO">(cancelado);
        graveRegistroTeste(e.PastaPDV, "CUPOM.DAT", c);
        RegCupomIDX idx;
        idx.grave<"DIA">(Dia);
        idx.grave<"INDEXFIELD">(chave);
        graveRegistroTeste(e.PastaPDV, "CUPOM.IDX", idx);
    };
    const auto item = [&](int32_t cupom, int tipo, int32_t pemu, int64_t barras, const char* qde, const char* total,
                          const char* custo, bool cancelado = false) {
        RegCupomProduto p;
        p.grave<"INDEXFIELD_CUPOM_MAIN">(cupom);
        p.grave<"TIPOITEM">(uint16_t(tipo));
        p.grave<"PRODUTO_COD">(pemu * 10);
        p.grave<"PRODUTO_CODPEMU">(pemu);
        p.grave<"PRODUTO_CODBARRAS">(Valor::deInteiro(barras));
        p.grave<"PRODUTO_DESC">(pemu == 5 ? QStringLiteral("OLEO 1L") : QStringLiteral("AGUA"));
        p.grave<"QUANTIDADE">(valorExportado(qde));
        p.grave<"TOTAL">(valorExportado(total));
        p.grave<"PRECO_CUSTO">(valorExportado(custo));
        p.grave<"CANCELADO">(cancelado);
        graveRegistroTeste(e.PastaPDV, "CUPOM_PRODUTOS.DAT", p);
    };
    cupom(1, false);
    cupom(2, false);
    cupom(3, true);
    item(1, 0, 5, 7891000000001, "1,5", "15", "4");
    item(1, 1, 7, 0, "30", "180", "0");                  // fuel: left out
    item(1, 0, 6, 0, "1", "3", "1", true);               // cancelled by itself
    item(2, 0, 5, 7891000000001, "1", "10", "4");
    item(2, 0, 5, 78910000000019, "2", "20", "4,5");     // the same product under a longer barcode
    item(3, 0, 6, 0, "1", "3", "1");                     // in a cancelled coupon
    item(2, 0, 6, 0, "0", "0", "1");                     // no quantity: no average cost, same width
    RegProduto produto;
    produto.grave<"INDEXFIELD">(50);
    produto.grave<"ESTOQUEATUAL">(valorExportado("-3,5"));
    graveRegistroTeste(e.PastaDados, "PRODUTOS.DAT", produto);

    QStringList linhas{"antes"};
    EXPECT_FALSE(ExporteItensCupons(Dia + 1, false, linhas));
    EXPECT_EQ(linhas, QStringList{"antes"});
    ASSERT_TRUE(ExporteItensCupons(Dia, false, linhas));
    const QString oleo = QStringLiteral("OLEO 1L").leftJustified(40, ' ');
    EXPECT_EQ(linhas, QStringList({"7891000000001" + oleo + "0000002500" + "000002500" + "000000400" + "0000003500-",
                                   "7891000000001" + oleo + "0000002000" + "000002000" + "000000450" + "0000003500-",
                                   "0000000000000" + QStringLiteral("AGUA").leftJustified(40, ' ') + "0000000000" +
                                       "000000000" + "000000000" + "0000000000+"}));
    for (const QString& l : linhas) EXPECT_EQ(l.size(), 92);
}

// The copy screen: the day's export files with their register and responsible, copied to the
// destination and packed there, the archive keeping what it held under other names.
TEST_F(ExportacaoCaixaTest, CopiaDosArquivosDoDiaParaODestinoCompactados) {
    FecheTurno();
    CopiaCaixas c;
    c.Inicie();
    EXPECT_EQ(c.Destino, "");
    c.Data = "14/12/2026";
    operador.responda(mrOk);
    EXPECT_FALSE(c.Procurar());
    EXPECT_TRUE(operador.pedidos().last().texto.startsWith(QString::fromUtf8("Nenhuma exportação do dia "))) ;
    c.Data = "15/12/2026";
    ASSERT_TRUE(c.Procurar());
    ASSERT_EQ(c.arquivos.size(), 1);  // neither its signature nor another day's file
    EXPECT_EQ(c.arquivos[0].caixa, "PISTA");
    EXPECT_EQ(c.arquivos[0].responsavel, "JOAO");
    EXPECT_TRUE(c.arquivos[0].tamanho.endsWith("Kb"));
    EXPECT_EQ(c.EspacoNecessario(), c.arquivos[0].tamanho);

    operador.responda(mrOk);
    EXPECT_FALSE(c.Exportar());
    EXPECT_EQ(operador.pedidos().last().texto, "Informe a pasta de destino dos caixas exportados!");
    const QString destino = estacao.pasta() + "PENDRIVE";
    QDir().mkpath(destino);
    const QString zip = destino + "/CAIXAS_15-12-2026.ZIP";
    estacao.escreva("OUTRO.TXT", "de antes");
    ASSERT_TRUE(AdicioneArquivosZip(zip, {{"OUTRO.TXT", estacao.pasta() + "OUTRO.TXT"},
                                          {"15122026.000", estacao.pasta() + "OUTRO.TXT"}}));
    c.Destino = destino;
    c.Compactar = true;
    operador.responda(mrOk);
    ASSERT_TRUE(c.Exportar());
    EXPECT_EQ(operador.pedidos().last().texto, QString::fromUtf8("Informações transferidas com sucesso!"));
    EXPECT_FALSE(QFile::exists(destino + "/15122026.000")) << "only the archive stays";
    QList<QPair<QString, QByteArray>> entradas;
    ASSERT_TRUE(LeiaArquivoZip(zip, entradas));
    QFile original(arquivo());
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    ASSERT_EQ(entradas.size(), 2);
    EXPECT_EQ(entradas[0], qMakePair(QStringLiteral("OUTRO.TXT"), QByteArray("de antes")));
    EXPECT_EQ(entradas[1], qMakePair(QStringLiteral("15122026.000"), original.readAll()));
    CopiaCaixas outra;
    outra.Inicie();
    EXPECT_EQ(outra.Destino, destino + QDir::separator()) << "the last destination is offered again";
}

// A save that fails answers false (the shift stays to be exported again), marks nothing exported
// and leaves the file written before as it was.
TEST_F(ExportacaoCaixaTest, GravacaoQueFalhaDeixaOArquivoAnteriorENaoConfirma) {
    FecheTurno();
    QFile anterior(arquivo());
    ASSERT_TRUE(anterior.open(QIODevice::ReadOnly));
    const QByteArray bytes = anterior.readAll();
    anterior.close();
    insiraQuebraResolvida(1, 35);
    // A shared folder that cannot be made (a file stands where its parent should be).
    EstadoMain& e = frmMain();
    const QString share = e.PastaShare;
    estacao.escreva("BLOQUEIO", "x");
    e.PastaShare = estacao.pasta() + "BLOQUEIO/SHARE/";
    operador.responda(mrOk).responda(mrOk);  // the deposit date, then the save
    const bool exportado = ExporteCaixaRetaguarda(TurnoExportado);
    e.PastaShare = share;
    EXPECT_FALSE(exportado);
    EXPECT_FALSE(quebraExportada(1)) << "the gap of a file never written stays to be exported";
    EXPECT_EQ(operador.pedidos().last().texto,
              QString::fromUtf8("Erro em disco ao salvar arquivo de caixa! Verifique o espaço disponível e tente "
                                "novamente."));
    QFile depois(arquivo());
    ASSERT_TRUE(depois.open(QIODevice::ReadOnly));
    EXPECT_EQ(depois.readAll(), bytes);
}

struct CasoArrumacao {
    const char* nome;
    const char* pasta;  // where it is before
    const char* fica;   // where it is after: "share", "historico" or "" (gone)
};

// Reference day 20/03/2024: seven days older stays, more moves to the history with its
// signature, more than thirty days older goes; a name without a date is never touched.
TEST_F(ExportacaoCaixaTest, ArrumacaoMoveParaOHistoricoEApagaPelaDataDoNome) {
    const CasoArrumacao casos[] = {
        {"13032024.001", "share", "share"},           {"12032024.001", "share", "historico"},
        {"12032024.001.SGN", "share", "historico"},   {"12032024_XMLS.001", "share", "historico"},
        {"19022024.001", "share", "historico"},       {"18022024.001", "share", ""},
        {"18022024.001.SGN", "share", ""},            {"LEIAME.TXT", "share", "share"},
        {"18022024.002", "historico", ""},            {"19022024.002", "historico", "historico"},
    };
    const EstadoMain& e = frmMain();
    const auto pasta = [&](const QString& qual) { return qual == "share" ? e.PastaShare : PastaHistoricoCaixas(); };
    for (const CasoArrumacao& c : casos) {
        QDir().mkpath(pasta(c.pasta));
        QFile f(pasta(c.pasta) + c.nome);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.nome);
    }
    MovaArquivosShareParaHistorico(DataToDiaSerial("20/03/2024"), false, "PISTA");
    for (const CasoArrumacao& c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(QFile::exists(e.PastaShare + c.nome), QString(c.fica) == "share");
        EXPECT_EQ(QFile::exists(PastaHistoricoCaixas() + c.nome), QString(c.fica) == "historico");
    }
}

// On request: the shifts closed in the period, the one whose file is missing offered marked, and
// the marked ones written again.
TEST_F(ExportacaoCaixaTest, ReexportacaoOfereceOsCaixasSemArquivoEOsEscreveDeNovo) {
    FecheTurno();
    ReexportacaoCaixas r;
    r.De = "16/12/2026";
    r.Ate = "15/12/2026";
    operador.responda(mrOk);
    EXPECT_FALSE(r.Pesquisar());
    EXPECT_EQ(operador.pedidos().last().texto, QString::fromUtf8("Período informado inválido!"));

    graveCaixa(CaixaPista, "PISTA", 7);  // the file under code 7 is not in the shared folder
    r.De = "15/12/2026";
    ASSERT_TRUE(r.Pesquisar());
    ASSERT_EQ(r.caixas.size(), 1);
    EXPECT_EQ(r.resultado, "1 caixa(s) encontrado(s).");
    EXPECT_EQ(r.caixas[0].turno, TurnoExportado);
    EXPECT_EQ(r.caixas[0].abertura, QString::fromUtf8("15/12/2026 às 06:00"));
    EXPECT_EQ(r.caixas[0].caixa, "PISTA");
    EXPECT_EQ(r.caixas[0].responsavel, "JOAO");
    EXPECT_TRUE(r.caixas[0].marcado);

    operador.responda(mrYes).responda(mrOk).responda(mrOk);  // confirm, the deposit date, the end
    EXPECT_TRUE(r.Regerar());
    EXPECT_EQ(operador.pedidos().last().texto, "Fim do processo! Caixas regerados.");
    EXPECT_TRUE(QFile::exists(frmMain().PastaShare + "15122026.007"));
    ASSERT_TRUE(r.Pesquisar());
    EXPECT_FALSE(r.caixas[0].marcado);
    r.AltereMarca(0);
    EXPECT_TRUE(r.caixas[0].marcado);
}

// Each card payment line of a document carries its own card text (NSU, authorisation, brand),
// found by the document's key and the payment's sequence, whatever order the card data was
// stored in and whatever other documents' cards stand before it.
struct CasoCartoesCupom {
    const char* caso;
    int32_t formas[2];  // payment form of the first and second slots (2 the card, 1 cash)
    QStringList chaves, dados;
    QStringList esperados;  // the four card fields of the 01 line
};

TEST_F(ExportacaoCaixaTest, CadaPagamentoComCartaoLevaOsSeusDadosNoCupom) {
    PrepareEstacao(estacao.pasta(), TurnoExportado);
    const QString visa = "|CV=000111||AUT=AAA111||CODPEMUVEND=7|BANDEIRA=VISA";
    const QString master = "NSU=000222;AUT=BBB222;BANDEIRA=MASTERCARD";
    const QString outro = "|CV=000999||AUT=ZZZ999||CODPEMUVEND=7|BANDEIRA=ELO";
    const QString f(Fe);
    const auto chave = [&](int32_t documento, int seq) {
        return f + QString::number(documento) + f + f + QString::number(seq) + f;
    };
    const CasoCartoesCupom casos[] = {
        {"two cards stored in payment order", {2, 2}, {chave(60001, 1), chave(60001, 2)}, {visa, master},
         {visa, master, "", ""}},
        {"two cards stored the other way round", {2, 2}, {chave(60001, 2), chave(60001, 1)}, {master, visa},
         {visa, master, "", ""}},
        {"another document's cards stored first", {2, 2},
         {chave(60002, 1), chave(60002, 2), chave(60001, 1), chave(60001, 2)}, {outro, outro, visa, master},
         {visa, master, "", ""}},
        {"cash first, card second", {1, 2}, {chave(60001, 2)}, {master}, {"", master, "", ""}},
    };
    for (const CasoCartoesCupom& c : casos) {
        SCOPED_TRACE(c.caso);
        DocumentoExportacao documento;
        RegCupom& cupom = documento.cabecalho;
        cupom.grave<"INDEXFIELD">(60001);
        cupom.grave<"DATA">(QStringLiteral("15/12/2026"));
        cupom.grave<"COD_CAIXA">(TurnoExportado);
        cupom.grave<"NUMERO_COO">(9);
        cupom.grave<"TOTAL">(valorExportado("100"));
        for (int i = 0; i < 2; ++i) {
            cupom.grave<"FORMAPG_COD">(c.formas[i], i);
            cupom.grave<"VALOR">(valorExportado("50"), i);
            cupom.grave<"DATA_DEPOSITO">(QStringLiteral("15/12/2026"), i);
        }
        ContextoDocumentosExportacao contexto;
        contexto.dataFechamento = QStringLiteral("15/12/2026");
        contexto.chavesCartao = c.chaves;
        contexto.dadosCartao = c.dados;
        QStringList linhas;
        AdicioneDocumentoExportacao(documento, {}, contexto, linhas);
        ASSERT_EQ(linhas.size(), 1);
        // Field k of a line stands between its pair of separators.
        const QStringList partes = linhas[0].split(Fe);
        const auto campo = [&](int k) { return partes.value(3 + 2 * k); };
        ASSERT_EQ(campo(27), "60001");  // the document's key, just before the card fields' block
        EXPECT_EQ((QStringList{campo(36), campo(37), campo(38), campo(39)}), c.esperados);
    }
}

}  // namespace
