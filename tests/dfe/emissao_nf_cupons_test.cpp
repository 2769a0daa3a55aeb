#include "dfe/nfe/emissao_nf_cupons.h"

#include "dfe/formularios/frmemissaonf_main.h"

#include "common/calendario.h"
#include "common/campos.h"
#include "common/estado.h"
#include "common/lista_controle.h"
#include "common/arquivo_texto.h"
#include "common/impressoras_relatorio.h"
#include "registry/clientes/clientes.h"
#include "data/records/layouts_clientes.h"
#include "common/valores.h"
#include "coupon/cupom_laterais.h"
#include "coupon/cupom_registros.h"
#include "data/records/registros_ordenados.h"
#include "dfe/certificados_dfe_teste.h"
#include "dfe/externo/biblioteca_dfe.h"
#include "dfe/fila_teste.h"
#include "dfe/nfce/documento_nfce.h"
#include "dfe/nfe/atendimento_nf_cupons.h"
#include "dfe/sefaz_teste.h"
#include "dfe/fila/comprovante_dfe.h"
#include "data/bd.h"
#include "data/consulta.h"
#include "data/transacao.h"
#include "server/links/comm.h"
#include "server/links/retaguarda/simulador_retaguarda.h"
#include "pdvserver/atendimento_comm.h"
#include "registry/produtos/produtos.h"
#include "support/estacao_temporaria.h"
#include "support/janelas.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

Valor vNF(const char* t) { return TextoToValor4Dec(QString::fromLatin1(t)); }

// Answers every box and form with 1 and keeps their texts.
class OperadorAnotadorNF final : public Operador {
public:
    OperadorAnotadorNF() : anterior_(&operador()) { instaleOperador(this); }
    ~OperadorAnotadorNF() override { instaleOperador(anterior_); }
    RespostaOperador responda(const PedidoOperador& p) override {
        textos << p.texto;
        return {1, {}};
    }
    int exibaModal(QDialog&, const QString& nome) override {
        formas << nome;
        return 1;
    }
    QStringList textos, formas;

private:
    Operador* anterior_;
};

const QString DataNF = QStringLiteral("14/12/2026");

void cupomNF(int32_t chave, int32_t coo, int32_t pdv, const char* total, bool cancelado = false,
             const QString& data = DataNF, const char* descacres = "0") {
    RegCupom c;
    c.grave<"INDEXFIELD">(chave);
    c.grave<"DATA">(data);
    c.grave<"NUMERO_COO">(coo);
    c.grave<"IDCOPIA">(pdv);
    c.grave<"TOTAL">(vNF(total));
    c.grave<"DESCACRES">(vNF(descacres));
    c.grave<"CANCELADO">(cancelado);
    c.grave<"CLIENTE_NOME">(QStringLiteral("TRANSPORTES SILVA LTDA"));
    for (int k = 0; k < 4; ++k) c.grave<"FORMAPG_COD">(-1, k);
    ASSERT_EQ(GraveRegistroOrdenado(ArquivoCupomDAT(), c, true), 0);
    RegCupomIDX i;
    i.grave<"DIA">(DataToDiaSerial(data));
    i.grave<"INDEXFIELD">(chave);
    ASSERT_EQ(GraveRegistroOrdenado(ArquivoCupomIDX(), i, true), 0);
}

void itemNF(int32_t chave, int numero, const char* quantidade, const char* preco, const char* total,
            bool cancelado = false) {
    RegCupomProduto p;
    p.grave<"INDEXFIELD_CUPOM_MAIN">(chave);
    p.grave<"NUMERO_ITEM">(uint16_t(numero));
    p.grave<"CANCELADO">(cancelado);
    p.grave<"PRODUTO_COD">(1);
    p.grave<"PRODUTO_CODPEMU">(10);
    p.grave<"QUANTIDADE">(vNF(quantidade));
    p.grave<"PRECO_VENDA">(vNF(preco));
    p.grave<"TOTAL">(vNF(total));
    ASSERT_EQ(GraveRegistroOrdenado(ArquivoCupomProdutosDAT(), p, true), 0);
}

void apliqueDestinatario(EmissaoNFCupons& f) {
    f.Cliente = QStringLiteral("TRANSPORTES SILVA LTDA");
    f.CNPJ = QStringLiteral("11.222.333/0001-81");
    f.Tipo = QStringLiteral("RUA");
    f.Logradouro = QStringLiteral("DAS FLORES");
    f.Numero = QStringLiteral("120");
    f.Bairro = QStringLiteral("CENTRO");
    f.Cidade = QStringLiteral("SAO PAULO");
    f.UF = QStringLiteral("SP");
    f.CEP = QStringLiteral("01001-000");
}

QStringList registrosNF(const QStringList& linhas, const char* tipo) {
    QStringList r;
    for (const QString& l : linhas)
        if (ReturnCampo(0, DelimitadorCampos, l) == QLatin1String(tipo)) r << l;
    return r;
}

// The coupon files of a station of its own, without databases.
class EmissaoNFCuponsTeste : public ::testing::Test {
protected:
    void SetUp() override {
        frmMain().definaPastas(estacao.pasta());
        QDir().mkpath(frmMain().PastaPDV);
        QDir().mkpath(frmMain().PastaTemp);
        ASSERT_TRUE(QFile::copy(QStringLiteral(PDV_PASTA_IBGE "/IBGE.DAT"), estacao.pasta() + "IBGE.DAT"));
        // A station that never sold an item still has its item file.
        QFile(ArquivoCupomProdutosDAT()).open(QIODevice::WriteOnly);
    }
    static EmissaoNFCupons formulario() {
        EmissaoNFCupons f(1);
        f.DocumentoDoCupom = [](int32_t cupom, int& modelo, QString& chave) {
            modelo = 65;
            chave = QStringLiteral("3526121234567800019565001000000%1").arg(cupom, 13, 10, QLatin1Char('0'));
        };
        return f;
    }
    EstacaoTemporaria estacao;
    OperadorAnotadorNF operador_;
};

}  // namespace

TEST(EmissaoNFCuponsRegras, TheStreetTypeIsAWholeWord) {
    const struct {
        const char *rua, *tipo, *resto;
    } casos[] = {
        {"AVENIDA BRASIL", "", "AVENIDA BRASIL"},
        {"AV BRASIL", "AV", "BRASIL"},
        {"AV. BRASIL", "AV", "BRASIL"},
        {"RUA: DAS FLORES", "RUA", "DAS FLORES"},
        {"RUAS DO PORTO", "", "RUAS DO PORTO"},
        {"ROD. SP 330", "ROD.", "SP 330"},
    };
    for (const auto& c : casos) {
        QString rua = QString::fromUtf8(c.rua);
        EXPECT_EQ(EmissaoNFCupons::SepareTipoLogradouro(rua), QString::fromUtf8(c.tipo)) << c.rua;
        EXPECT_EQ(rua, QString::fromUtf8(c.resto)) << c.rua;
    }
}

TEST_F(EmissaoNFCuponsTeste, CouponsAreListedOnceAndTheRefusedOnesAreNamed) {
    cupomNF(1, 100, 1, "50,00");
    cupomNF(2, 200, 1, "30,00", true);
    cupomNF(3, 300, 1, "20,00");
    cupomNF(4, 400, 1, "15,00");
    cupomNF(5, 400, 2, "16,00");
    RegCupomDA da;
    da.grave<"INDEXFIELD">(3);
    da.grave<"NUMERO_NOTA">(77);
    ASSERT_EQ(SaveCupomDadosAdicionais(da), 0);
    EmissaoNFCupons f = formulario();
    const int32_t dia = DataToDiaSerial(DataNF);

    EXPECT_TRUE(f.AdicioneCupom(dia, 100));
    ASSERT_EQ(f.ListaCF.size(), 1);
    EXPECT_TRUE(f.ListaCF[0].startsWith(QStringLiteral("14/12/2026NFCe: 00000100 ECF: 001")));
    EXPECT_EQ(EmissaoNFCupons::ChaveDaEntrada(f.ListaCF[0]), 1);
    EXPECT_EQ(f.TotalNF, "50,00");
    EXPECT_EQ(f.lCupons, "1 cupom substituído totalizando R$:");
    EXPECT_EQ(f.Cliente, "TRANSPORTES SILVA LTDA");

    EXPECT_TRUE(f.AdicioneCupom(dia, 100));
    EXPECT_EQ(operador_.textos.last(), "Cupom fiscal informado anteriormente!");
    EXPECT_EQ(f.ListaCF.size(), 1);

    EXPECT_FALSE(f.AdicioneCupom(dia, 200));
    EXPECT_EQ(operador_.textos.last(), "O cupom fiscal número 200 ECF 001 está cancelado!\r\r\rCupom fiscal não encontrado!");
    EXPECT_FALSE(f.AdicioneCupom(dia, 300));
    EXPECT_EQ(operador_.textos.last(), "O cupom fiscal número 300 ECF 001 já foi utilizado na emissão de nota de "
                                       "substituição de cupom!\r\r\rCupom fiscal não encontrado!");
    EXPECT_FALSE(f.AdicioneCupom(dia, 999));
    EXPECT_EQ(operador_.textos.last(), "Cupom fiscal não encontrado!");
    cupomNF(6, 600, 1, "10,00");
    EXPECT_FALSE(f.AdicioneCupom(dia + 1, 600)) << "another day's coupon";

    // One number on two terminals: the operator chooses.
    EXPECT_TRUE(f.AdicioneCupom(dia, 400));
    EXPECT_TRUE(f.PainelImportacao);
    ASSERT_EQ(f.ListaCF2.size(), 2);
    f.SelecionadoCF2 = 0;
    f.Selecionar();
    EXPECT_FALSE(f.PainelImportacao);
    ASSERT_EQ(f.ListaCF.size(), 2);
    EXPECT_EQ(EmissaoNFCupons::ChaveDaEntrada(f.ListaCF[0]), 5);
    EXPECT_EQ(f.TotalNF, "66,00");
    EXPECT_EQ(f.lCupons, "2 cupons substituído totalizando R$:");

    f.SelecionadoCF = 1;
    f.RemovaSelecionado();
    f.SelecionadoCF = 0;
    f.RemovaSelecionado();
    EXPECT_EQ(f.TotalNF, "0,00");
    EXPECT_EQ(f.lCupons, "0 cupons substituído totalizando R$:");
}

TEST_F(EmissaoNFCuponsTeste, TheFormRefusesWhatTheInvoiceCannotCarry) {
    cupomNF(1, 100, 1, "50,00");
    itemNF(1, 1, "1", "50,00", "50,00");
    QFile(frmMain().PastaPrograma + "FB_PEMUCOMM.ON").open(QIODevice::WriteOnly);
    int envios = 0;
    const struct {
        const char* nome;
        std::function<void(EmissaoNFCupons&)> mude;
        const char* mensagem;
    } casos[] = {
        {"nome de 4 letras", [](EmissaoNFCupons& f) { f.Cliente = QStringLiteral("JOAO"); }, "Entre com o nome do cliente"},
        {"documento inválido", [](EmissaoNFCupons& f) { f.CNPJ = QStringLiteral("11.222.333/0001-82"); }, "CPF/CNPJ inválido!"},
        {"e-mail", [](EmissaoNFCupons& f) { f.Email = QStringLiteral("fulano@"); }, "Endereço de e-mail inválido!"},
        {"sem cupons", [](EmissaoNFCupons& f) { f.ListaCF.clear(); }, "Nenhum cupom fiscal foi relacionado!"},
        {"sem rua", [](EmissaoNFCupons& f) { f.Logradouro = QStringLiteral("  "); },
         "Informe o logradouro (nome da rua/av/rod,etc) do consumidor!"},
        {"bairro", [](EmissaoNFCupons& f) { f.Bairro = QStringLiteral("X"); }, "Informe o bairro!"},
        {"UF", [](EmissaoNFCupons& f) { f.UF = QStringLiteral("XX"); }, "UF inválida! Certifique-se que digitou-a corretamente."},
        {"CEP de 4 dígitos", [](EmissaoNFCupons& f) { f.CEP = QStringLiteral("1234"); }, "Informe um CEP válido!"},
        {"cidade", [](EmissaoNFCupons& f) { f.Cidade = QStringLiteral("CIDADE QUE NAO HA"); },
         "ATENÇÃO\r\rCidade informada \"CIDADE QUE NAO HA\" NÃO existe na lista de cidades do IBGE. Certifique-se que "
         "digitou-a corretamente pois a nota fiscal não poderá ser emitida para uma cidade INEXISTENTE!"},
    };
    for (const auto& c : casos) {
        EmissaoNFCupons f = formulario();
        f.EnvieCOMM = [&envios](const QString&, QString&, QString&) { return ++envios, false; };
        ASSERT_TRUE(f.AdicioneCupom(DataToDiaSerial(DataNF), 100));
        apliqueDestinatario(f);
        c.mude(f);
        EXPECT_FALSE(f.btnGoClick()) << c.nome;
        EXPECT_EQ(operador_.textos.last(), QString::fromUtf8(c.mensagem)) << c.nome;
        EXPECT_FALSE(f.Enviando);
    }
    EXPECT_EQ(envios, 0);
    // Five letters pass the name's check.
    EmissaoNFCupons f = formulario();
    ASSERT_TRUE(f.AdicioneCupom(DataToDiaSerial(DataNF), 100));
    apliqueDestinatario(f);
    f.Cliente = QStringLiteral("JOANA");
    frmMain().BDCommConectado = true;
    f.EnvieCOMM = [&envios](const QString&, QString&, QString&) { return ++envios, false; };
    EXPECT_FALSE(f.btnGoClick());
    EXPECT_EQ(envios, 1) << operador_.textos.join(" | ").toStdString();
    frmMain().BDCommConectado = false;
}

TEST_F(EmissaoNFCuponsTeste, TheRequestCarriesRecipientCouponsAndItemsAtTheSpreadPrices) {
    // 9,00 paid after a discount of 1,00 on 10,00: every price 10% lower, the cents left put back.
    cupomNF(1, 100, 1, "9,00", false, DataNF, "-1,00");
    itemNF(1, 1, "1", "3,33", "3,33");
    itemNF(1, 2, "1", "3,33", "3,33");
    itemNF(1, 3, "1", "3,34", "3,34");
    itemNF(1, 4, "1", "5,00", "5,00", true);
    EmissaoNFCupons f = formulario();
    f.EspalheDescontoAcrescimo = true;
    ASSERT_TRUE(f.AdicioneCupom(DataToDiaSerial(DataNF), 100));
    apliqueDestinatario(f);
    f.OBS = QStringLiteral("ENTREGA NA DOCA 2\nPEDIDO 55");
    frmMain().NumeroPDV = 3;
    QStringList linhas;
    ASSERT_TRUE(f.MonteRequisicao(linhas));
    const QStringList destinatario = registrosNF(linhas, "01");
    ASSERT_EQ(destinatario.size(), 1);
    QStringList campos;
    SepareCampos(DelimitadorCampos, destinatario[0], campos);
    ASSERT_GE(campos.size(), 18);
    EXPECT_EQ(campos[0], "01");
    EXPECT_EQ(campos[1], "0");
    EXPECT_EQ(campos[2], "TRANSPORTES SILVA LTDA");
    EXPECT_EQ(campos[6], "11222333000181");
    EXPECT_EQ(campos[8], "RUA");
    EXPECT_EQ(campos[17], "N");
    EXPECT_EQ(registrosNF(linhas, "80").size(), 2);
    const QStringList cupons = registrosNF(linhas, "99");
    ASSERT_EQ(cupons.size(), 1);
    EXPECT_EQ(ReturnCampo(2, DelimitadorCampos, cupons[0]), "100");
    EXPECT_EQ(ReturnCampo(3, DelimitadorCampos, cupons[0]), "35261212345678000195650010000000000000000001");
    EXPECT_EQ(ReturnCampo(4, DelimitadorCampos, cupons[0]), "001");
    const QStringList itens = registrosNF(linhas, "100");
    ASSERT_EQ(itens.size(), 3) << "the cancelled item is left out";
    // 10% off: 2,997, 2,997 and 3,006, totalling 9,01; the cent over takes a thousandth off the
    // first price.
    EXPECT_EQ(ReturnCampo(5, DelimitadorCampos, itens[0]), "2,996");
    EXPECT_EQ(ReturnCampo(7, DelimitadorCampos, itens[0]), "3,00");
    EXPECT_EQ(ReturnCampo(5, DelimitadorCampos, itens[1]), "2,997");
    EXPECT_EQ(ReturnCampo(5, DelimitadorCampos, itens[2]), "3,006");
    EXPECT_EQ(ReturnCampo(7, DelimitadorCampos, itens[2]), "3,01");
    EXPECT_TRUE(linhas.contains("NUMERO.ECF=3"));
    EXPECT_TRUE(linhas.contains("MODELO.NFE=1"));
}

TEST_F(EmissaoNFCuponsTeste, AnInvoicedCouponIsMarkedOnceItsNumberAndKeyCameBackAndIsRefusedAfter) {
    cupomNF(1, 100, 1, "50,00");
    itemNF(1, 1, "1", "50,00", "50,00");
    QFile(frmMain().PastaPrograma + "FB_PEMUCOMM.ON").open(QIODevice::WriteOnly);
    frmMain().BDCommConectado = true;
    EmissaoNFCupons f = formulario();
    QStringList pedido;
    // The answer carries number and key but no DANFE file.
    f.EnvieCOMM = [&pedido](const QString& arquivo, QString& resp, QString& anexo) {
        EXPECT_TRUE(CarregueListaComControle(arquivo, pedido, 2, 12));
        const QChar s = DelimitadorCampos;
        resp = s + QStringLiteral("Nota emitida") + s + s + QStringLiteral("321") + s + s +
               QStringLiteral("35261212345678000195550010000003211000000017") + s;
        anexo.clear();
        return true;
    };
    ASSERT_TRUE(f.AdicioneCupom(DataToDiaSerial(DataNF), 100));
    apliqueDestinatario(f);
    EXPECT_TRUE(f.btnGoClick());
    EXPECT_EQ(f.Resultado, 1);
    EXPECT_EQ(registrosNF(pedido, "100").size(), 1);
    RegCupomDA da;
    ASSERT_TRUE(ReturnCupomDadosAdicionais(1, da));
    EXPECT_EQ(da.leia<"NUMERO_NOTA">(), 321);

    EmissaoNFCupons outra = formulario();
    EXPECT_FALSE(outra.AdicioneCupom(DataToDiaSerial(DataNF), 100));
    EXPECT_TRUE(operador_.textos.last().contains("já foi utilizado na emissão de nota de substituição de cupom!"));
    frmMain().BDCommConectado = false;
}

// The report printer of the test: what each page got, row, column and text.
class ImpressoraRelatorioAnotada final : public ImpressoraRelatorio {
public:
    ImpressoraRelatorioAnotada() { instaleImpressoraRelatorio(this); }
    ~ImpressoraRelatorioAnotada() override { instaleImpressoraRelatorio(nullptr); }
    bool Abra() override { return textos << QStringLiteral("[%1x%2]").arg(LinhasPagina).arg(Colunas), true; }
    void Imprima(int linha, int coluna, const QString& texto) override {
        textos << QStringLiteral("%1,%2:%3").arg(linha).arg(coluna).arg(texto);
    }
    void NovaPagina() override { textos << QStringLiteral("--"); }
    bool Feche() override { return true; }
    QStringList textos;
};

TEST_F(EmissaoNFCuponsTeste, TheModel1InvoiceGoesThroughTheServerFolderAndItsMirrorIsPrinted) {
    const QString pasta = estacao.pasta() + "SRV/";
    QDir().mkpath(pasta + "REQ");
    QDir().mkpath(pasta + "RESP");
    ASSERT_TRUE(GraveArquivoTexto(frmMain().PastaDados + "SERVER.CON", pasta + "\r\n1\r\n"));
    const QChar s = DelimitadorCampos;
    const QString espelho = QStringLiteral("TAMANHOQDELINHAS=30\r\nTAMANHOQDECOLUNAS=96\r\n#") + s + "3" + s + s + "10" + s + s +
                            "NOTA FISCAL 000555" + s + "\r\n#" + s + "32" + s + s + "5" + s + s + "TOTAL 50,00" + s + "\r\n";
    const struct {
        const char* caso;
        QStringList resposta;  // the answer's lines; empty: no answer
        bool comControle, comEspelho, cancele, emitida;
        int nota;              // the coupon's mark afterwards
        const char* mensagem;  // the last text the operator saw
    } casos[] = {
        {"issued", {"OK", "", "555", "556", "9500", "777", "12345"}, true, true, false, true, 555, nullptr},
        {"refused", {"CLIENTE BLOQUEADO", "NO SERVIDOR"}, true, true, false, false, 0, "CLIENTE BLOQUEADO\rNO SERVIDOR"},
        {"six lines", {"OK", "", "555", "556", "9500", "0"}, true, true, false, false, 0,
         "Arquivo de resposta do servidor inválido!"},
        {"unchecked", {"OK", "", "555", "556", "9500", "0", "0"}, false, true, false, false, 0,
         "Erro ao validar resposta do servidor! Tente novamente."},
        {"no mirror", {"OK", "", "560", "561", "9500", "0", "0"}, true, false, false, false, 560,
         "Arquivo espelho da nota fiscal (RDPPEMU) emitida não encontrado!"},
        {"time-out", {}, true, false, false, false, 0,
         "TIMEOUT - Requisição NÃO atendida! Verifique as conexões com o servidor e tente novamente."},
        {"cancelled", {}, true, false, true, false, 0, "Requisição CANCELADA pelo usuário."},
    };
    int k = 0;
    for (const auto& c : casos) {
        ++k;
        cupomNF(k, 100 + k, 1, "50,00");
        itemNF(k, 1, "1", "50,00", "50,00");
        ImpressoraRelatorioAnotada impressora;
        EmissaoNFCupons f = formulario();
        f.ModeloNF = 0;
        ASSERT_TRUE(f.AdicioneCupom(DataToDiaSerial(DataNF), 100 + k)) << c.caso;
        apliqueDestinatario(f);
        QStringList pedido;
        int esperas = 0;
        // The server: it answers the request it finds at the first look.
        f.AguardeServidor = [&](int) {
            if (esperas++ > 0 || c.resposta.isEmpty()) return;
            const QStringList reqs = QDir(pasta + "REQ").entryList({"*.REQ"});
            ASSERT_EQ(reqs.size(), 1) << c.caso;
            ASSERT_TRUE(CarregueListaComControle(pasta + "REQ/" + reqs[0], pedido, 2, 12));
            const QString base = pasta + "RESP/" + QFileInfo(reqs[0]).completeBaseName();
            if (c.comControle) ASSERT_TRUE(SalveListaComControle(c.resposta, base + ".RET", 2, 12));
            else ASSERT_TRUE(GraveArquivoTexto(base + ".RET", c.resposta.join("\r\n")));
            if (c.comEspelho) ASSERT_TRUE(GraveArquivoTexto(base + ".RDPPEMU", espelho));
        };
        f.EsperaCancelada = [&] { return c.cancele && esperas > 1; };
        EXPECT_EQ(f.btnGoClick(), c.emitida) << c.caso;
        if (c.mensagem) EXPECT_EQ(operador_.textos.value(operador_.textos.size() - 1), QString::fromUtf8(c.mensagem)) << c.caso;
        RegCupomDA da;
        ReturnCupomDadosAdicionais(k, da);
        EXPECT_EQ(da.leia<"NUMERO_NOTA">(), c.nota) << c.caso;
        if (c.nota) EXPECT_EQ(da.leia<"DATA_NOTA">(), 9500) << c.caso;
        if (!c.resposta.isEmpty()) EXPECT_TRUE(pedido.contains("MODELO.NFE=0")) << c.caso;
        EXPECT_EQ(QDir(pasta + "REQ").entryList(QDir::Files).join(","), QString()) << c.caso;
        EXPECT_EQ(QDir(pasta + "RESP").entryList({"*.RET", "*.RDPPEMU"}).join(","), QString()) << c.caso;
        EXPECT_EQ(impressora.textos, c.emitida ? QStringList({"[30x96]", "3,10:NOTA FISCAL 000555", "--", "2,5:TOTAL 50,00"})
                                               : QStringList())
            << c.caso;
    }
    RegCliente cliente;
    ASSERT_TRUE(ReturnCliente_ByCodigoPemu(cliente, 777)) << "the customer the server registered";
    EXPECT_EQ(cliente.leia<"NOME">().trimmed(), "TRANSPORTES SILVA LTDA");
    EXPECT_EQ(cliente.leia<"LOGRADOURO">().trimmed(), "RUA DAS FLORES");

    // Without the server's folder nothing is sent.
    QFile::remove(frmMain().PastaDados + "SERVER.CON");
    cupomNF(20, 120, 1, "50,00");
    itemNF(20, 1, "1", "50,00", "50,00");
    EmissaoNFCupons f = formulario();
    f.ModeloNF = 0;
    ASSERT_TRUE(f.AdicioneCupom(DataToDiaSerial(DataNF), 120));
    apliqueDestinatario(f);
    EXPECT_FALSE(f.btnGoClick());
    EXPECT_EQ(operador_.textos.last(), "Configuração de REDE do local onde o SERVIDOR está instalado não definida!");
}

void tecleNF(QWidget* w, int tecla, const QString& texto = {}, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QKeyEvent press(QEvent::KeyPress, tecla, mods, texto);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, tecla, mods, texto);
    QApplication::sendEvent(w, &release);
}

TEST_F(EmissaoNFCuponsTeste, TheWindowFitsAndTakesTheCouponFromTheKeys) {
    cupomNF(1, 100, 1, "50,00");
    EmissaoNFCupons f = formulario();
    f.Data = DataNF;
    TfrmEmissaoNF_Main w(f);
    EXPECT_EQ(ControlesForaDeLayout(&w).join(", "), QString());
    for (const QSize tamanho : {QSize(800, 600), QSize(1024, 768)}) {
        DimensioneJanela(&w, tamanho);
        EXPECT_EQ(ControlesForaDaJanela(&w).join(", "), QString()) << tamanho.width();
    }
    w.show();
    QWidget* cupom = w.campo(QStringLiteral("Cupom"));
    ASSERT_TRUE(cupom);
    cupom->setFocus();
    tecleNF(cupom, Qt::Key_A, QStringLiteral("a"));  // digits only
    for (const char* d : {"1", "0", "0"}) tecleNF(cupom, Qt::Key_0 + (d[0] - '0'), QString::fromLatin1(d));
    EXPECT_EQ(f.Cupom, "100");
    tecleNF(cupom, Qt::Key_Return);
    ASSERT_EQ(f.ListaCF.size(), 1);
    EXPECT_EQ(static_cast<QLineEdit*>(w.campo(QStringLiteral("Cliente")))->text(), "TRANSPORTES SILVA LTDA");
    tecleNF(&w, Qt::Key_F4);
    EXPECT_EQ(operador_.textos.last().toStdString(), "O protocolo COMM para comunicação do PDV com o SERVIDOR NÃO está ativo! Confira "
                                       "as configurações e verifique as conexões.");
    tecleNF(&w, Qt::Key_Escape);
    EXPECT_EQ(f.Resultado, 1);
}

// The server side: the NF-e of three coupons, signed, valid and authorised by the simulated authority.
class NFSubstituicaoServidorTeste : public FilaDFeTeste {
protected:
    // The issuer, its product, and three stored coupons (41 to 43, numbers 500 to 502) in the
    // record files and the server database.
    void prepareCupons() {
        ASSERT_TRUE(QFile::copy(QStringLiteral(PDV_PASTA_IBGE "/IBGE.DAT"), estacao.pasta() + "IBGE.DAT"));
        EstadoMain& e = frmMain();
        QDir().mkpath(e.PastaPDV);
        QDir().mkpath(e.PastaDados);
        QDir().mkpath(e.PastaTemp);
        e.CNPJ = QStringLiteral("12.345.678/0001-95");
        e.RazaoSocial = QStringLiteral("POSTO DEMONSTRACAO LTDA");
        e.NomeFantasia = QStringLiteral("POSTO DEMONSTRACAO");
        e.Logradouro = QStringLiteral("AVENIDA BRASIL");
        e.Bairro = QStringLiteral("CENTRO");
        e.Cidade = QStringLiteral("SAO PAULO");
        e.UF = QStringLiteral("SP");
        e.InscricaoEstadual = QStringLiteral("111.111.111.119");
        configDFe().EmitenteNumero = QStringLiteral("1000");
        configDFe().EmitenteCEP = QStringLiteral("01000-000");
        configDFe().NFeAmbiente = 1;
        RegProduto p;
        p.grave<"INDEXFIELD">(1);
        p.grave<"CODIGOPEMU">(10);
        p.grave<"TIPO">(TipoProduto::Produto);
        p.grave<"DESCRICAO">(QStringLiteral("OLEO LUBRIFICANTE 1L"));
        p.grave<"CODIGOBARRA">(Valor::deInteiro(7891000315507));
        p.grave<"CODIGONCM">(Valor::deInteiro(27101932));
        p.grave<"CST_CFOP_SAIDA">(5102 * 1000 + 102);
        p.grave<"CHECKSUM">(CalculeCheckSumProduto(p));
        ASSERT_EQ(GraveRegistroOrdenado(e.PastaDados + "PRODUTOS.DAT", p, true), ResultadoGravacao::Ok);
        const char* totais[] = {"20,00", "35,50", "12,25"};
        for (int k = 0; k < 3; ++k) {
            const int32_t chave = 41 + k;
            cupomNF(chave, 500 + k, 1, totais[k]);
            itemNF(chave, 1, "1", totais[k], totais[k]);
            const QString total = ValorToTextoPonto(vNF(totais[k]));
            rode(QStringLiteral("insert into CUPOM_MAIN (INDEXFIELD, CANCELADO, CLIENTE_COD, CLIENTE_CODPEMU, TOTAL, NUMERO_COO) "
                                "values (%1, 'F', 0, 0, %2, %3)").arg(chave).arg(total).arg(500 + k));
            rode(QStringLiteral("insert into CUPOM_ITENS (INDEXFIELD_CUPOM_MAIN, NUMERO_ITEM, PRODUTO_COD, TIPOITEM, QUANTIDADE, "
                                "PRECO_TABELA, PRECO_VENDA, TOTAL, DESCACRES_ITEM, CANCELADO, PRODUTO_DESC) values (%1, 1, 1, 0, 1, "
                                "%2, %2, %2, 0, 'F', 'OLEO LUBRIFICANTE 1L')").arg(chave).arg(total));
            rode(QStringLiteral("insert into CUPOM_PGTO (INDEXFIELD_CUPOM_MAIN, SEQ, FORMAPG_COD, FORMAPG_CODPEMU, DATA_DEPOSITO, "
                                "VALOR) values (%1, 1, 1, 1, 0, %2)").arg(chave).arg(total));
        }
    }
    // The form with the three coupons listed and the recipient typed.
    static void preenchaFormulario(EmissaoNFCupons& f) {
        f.DocumentoDoCupom = [](int32_t, int& modelo, QString& chave) {
            modelo = 0;
            chave.clear();
        };
        for (int k = 0; k < 3; ++k) ASSERT_TRUE(f.AdicioneCupom(DataToDiaSerial(DataNF), 500 + k)) << k;
        apliqueDestinatario(f);
        f.IE = QStringLiteral("110042490114");
    }
    // The communication database with its table COMM, connected as the till and the server have it.
    void prepareCOMM() {
        EstadoMain& e = frmMain();
        e.BancoComm = e.BancoServer;
        e.BancoComm.Path = estacao.pasta() + "COMM/";
        {
            SimuladorRetaguarda criadora;
            ASSERT_TRUE(criadora.abra(e.BancoComm.Path + "PEMUCOMM.FDB", e.BancoComm.Usuario, e.BancoComm.Senha))
                << criadora.erro().toStdString();
        }
        ASSERT_TRUE(BD().FB_IniciarBancoCOMM());
        QFile(e.PastaPrograma + "FB_PEMUCOMM.ON").open(QIODevice::WriteOnly);
    }
    static void rodeCOMM(const QString& sql, const QByteArray* anexo = nullptr) {
        ConsultaPtr q;
        TransacaoPtr t;
        BD().FB_CriarQueryCOMM(q, t);
        q->definaSQL(sql);
        if (anexo) q->parametro(QStringLiteral("ARQ"), ValorSQL(*anexo));
        ASSERT_TRUE(q->execute()) << sql.toStdString();
        t->confirme();
    }
    static QStringList linhaCOMM(int64_t id) {
        ConsultaPtr q;
        TransacaoPtr t;
        BD().FB_CriarQueryCOMM(q, t);
        q->definaSQL(QStringLiteral("SELECT RESULTADO, RESP, ATENDIDO, PROCESSADO_DONE FROM COMM WHERE ID=%1").arg(id));
        QStringList r;
        if (q->abra() && !q->eof())
            r << q->campo(QStringLiteral("RESULTADO")).texto().trimmed() << q->campo(QStringLiteral("RESP")).texto()
              << (q->campo(QStringLiteral("ATENDIDO")).valor() > Valor() ? QStringLiteral("atendida") : QStringLiteral("aberta"));
        q->feche();
        t->confirme();
        return r;
    }
    // The spooler of the test: the first NF-e waiting in the queue comes out issued as number 7.
    void emitaNaFila(const QString& xml, const QString& chave) {
        QString retorno = xml;
        retorno.replace(u'\'', QStringLiteral("''"));
        spooler_.callOnTimeout([this, retorno, chave] {
            rode(QStringLiteral("update DFE_MAIN set STATUS = 1000, NUMERONF = 7, CHAVE_ACESSO = '%1', XML_RETORNO = '%2' "
                                "where STATUS = 0 and MODELO = 55").arg(chave, retorno));
        });
        spooler_.start(200);
    }
    void TearDown() override {
        spooler_.stop();
        QFile::remove(frmMain().PastaPrograma + "FB_PEMUCOMM.ON");
        frmMain().BDCommConectado = false;
        instaleAberturaPDFDFe(nullptr);
        FilaDFeTeste::TearDown();
    }

    QTimer spooler_;
};

TEST_F(NFSubstituicaoServidorTeste, ThreeCouponsMakeOneSignedNFeTheAuthorityAuthorises) {
    ASSERT_FALSE(CertificadosTeste::pasta().isEmpty());
    ASSERT_TRUE(CertificadosTeste::instale(CertificadosTeste::pasta(), estacao.pasta()));
    ASSERT_NO_FATAL_FAILURE(prepareCupons());
    OperadorAnotadorNF operador;
    EmissaoNFCupons f(1);
    ASSERT_NO_FATAL_FAILURE(preenchaFormulario(f));
    QStringList linhas;
    ASSERT_TRUE(f.MonteRequisicao(linhas));

    CupomNFCe cupom;
    QString erro, xml, chave, assinado, saida;
    ASSERT_TRUE(NFe_CupomDaRequisicaoSubstituicao(linhas, cupom, erro)) << erro.toStdString();
    EXPECT_EQ(cupom.Itens.size(), 3);
    EXPECT_EQ(cupom.Total, vNF("67,75"));
    EXPECT_EQ(cupom.Destinatario.Documento, "11222333000181");
    ASSERT_TRUE(NFCe_GereXMLCupom(cupom, xml, chave, erro)) << erro.toStdString();
    EXPECT_TRUE(xml.contains("<mod>55</mod>"));
    EXPECT_TRUE(xml.contains("<vNF>67.75</vNF>"));
    EXPECT_TRUE(xml.contains("<CNPJ>11222333000181</CNPJ>"));
    EXPECT_TRUE(xml.contains("<IE>110042490114</IE>"));
    EXPECT_TRUE(xml.contains("CF 500 PDV 001")) << "the replaced coupons are named";
    const QString config = QStringLiteral("Ambiente=2\r\nUF=SP\r\nNomeCertificado=") +
                           QString::fromLatin1(CertificadosTeste::Sujeito) + QStringLiteral("\r\nVersaoManual=400\r\n");
    ASSERT_TRUE(bibliotecaDFe().AssinarXML(55, config, xml, assinado, erro)) << erro.toStdString();
    EXPECT_EQ(bibliotecaDFe().Validar(55, config, 999999999, assinado).toStdString(), "");
    EXPECT_TRUE(CertificadosTeste::assinaturaConfere(assinado, &saida)) << saida.toStdString();

    QTemporaryDir estadoSefaz;
    SefazTeste::Programa sefaz(estadoSefaz.path(), CertificadosTeste::pasta());
    ASSERT_TRUE(sefaz.inicie());
    const SefazTeste::Resposta r =
        SefazTeste::Chame(sefaz.porta(), CertificadosTeste::pasta(), QStringLiteral("NFeAutorizacao4"),
                          SefazTeste::EnviNFe(assinado.mid(assinado.indexOf(QStringLiteral("<NFe"))).toUtf8()), SefazTeste::Assinante::De(CertificadosTeste::pasta()));
    ASSERT_TRUE(r.respondeu);
    EXPECT_EQ(SefazTeste::Campo(r.corpo, "cStat", "infProt"), QStringLiteral("100")) << r.corpo.toStdString();
    EXPECT_EQ(SefazTeste::Campo(r.corpo, "chNFe"), chave);

    // The PDV server queues the document and answers once the spooler issued it, with its DANFE.
    GatilhoFilaTeste gatilho;
    const QString requisicao = estacao.pasta() + "NFSCF-ECF1-TESTE.REQ";
    ASSERT_TRUE(SalveListaComControle(linhas, requisicao, 2, 12));
    QString retorno = assinado;
    retorno.replace(u'\'', QStringLiteral("''"));
    QTimer::singleShot(300, [&] {
        rode(QStringLiteral("update DFE_MAIN set STATUS = 1000, NUMERONF = 7, CHAVE_ACESSO = '%1', XML_RETORNO = '%2' "
                            "where STATUS = 0 and MODELO = 55").arg(chave, retorno));
    });
    const RespostaNFSubstituicao resposta = AtendaEmissaoNFSubstituicao(requisicao);
    EXPECT_TRUE(resposta.atendida) << resposta.resp.toStdString();
    EXPECT_EQ(ReturnCampo(1, DelimitadorCampos, resposta.resp), "7");
    EXPECT_EQ(ReturnCampo(2, DelimitadorCampos, resposta.resp), chave);
    EXPECT_TRUE(QFile::exists(resposta.arquivo)) << resposta.arquivo.toStdString();
    EXPECT_EQ(linha("select count(*) from DFE_MAIN where MODELO = 55 and INDEXFIELD_CUPOM_MAIN is null"), "1");
}

TEST_F(NFSubstituicaoServidorTeste, TheTillsRequestIsAnsweredByThePDVServerThroughTheCOMMTable) {
    ASSERT_NO_FATAL_FAILURE(prepareCupons());
    ASSERT_NO_FATAL_FAILURE(prepareCOMM());
    OperadorAnotadorNF operador;
    // What the spooler will issue: the NF-e of the same request.
    EmissaoNFCupons modelo(1);
    ASSERT_NO_FATAL_FAILURE(preenchaFormulario(modelo));
    QStringList linhas;
    ASSERT_TRUE(modelo.MonteRequisicao(linhas));
    CupomNFCe cupom;
    QString erro, xml, chave;
    ASSERT_TRUE(NFe_CupomDaRequisicaoSubstituicao(linhas, cupom, erro)) << erro.toStdString();
    ASSERT_TRUE(NFCe_GereXMLCupom(cupom, xml, chave, erro)) << erro.toStdString();
    emitaNaFila(xml, chave);

    AtendimentoCOMMServidor servidor;
    InstaleAtendimentoNFSubstituicao(servidor);
    servidor.inicie(100);
    TCOMM comm;
    comm.portaAviso = 0;
    comm.intervaloMs = 100;
    comm.tick = [] { return quint64(40261); };
    QString aberto;
    instaleAberturaPDFDFe([&aberto](const QString& arquivo) { aberto = arquivo; });
    EmissaoNFCupons f(1);
    ASSERT_NO_FATAL_FAILURE(preenchaFormulario(f));
    f.EnvieCOMM = [&comm](const QString& arquivo, QString& resp, QString& anexo) {
        return comm.COMM_SendREQ(QString::fromLatin1(RequisicaoEmissaoNFSubstituicao), QString(), arquivo, 30, resp, anexo);
    };
    EXPECT_TRUE(f.btnGoClick()) << operador.textos.join(" | ").toStdString();
    servidor.pare();
    EXPECT_EQ(linhaCOMM(16204).value(0), "S");
    EXPECT_EQ(linha("select count(*) from DFE_MAIN where MODELO = 55"), "1");
    for (int32_t c = 41; c <= 43; ++c) {
        RegCupomDA da;
        ASSERT_TRUE(ReturnCupomDadosAdicionais(c, da)) << c;
        EXPECT_EQ(da.leia<"NUMERO_NOTA">(), 7) << c;
    }
    EXPECT_TRUE(aberto.endsWith(".PDF")) << aberto.toStdString();
    EXPECT_TRUE(QFile::exists(aberto));
    EXPECT_TRUE(linhaCOMM(16204).value(1).contains("Nota fiscal eletrônica 7 emitida."));
}

TEST_F(NFSubstituicaoServidorTeste, ServerRowsAreAnsweredOnceAndTheSameCouponsNeverMakeASecondInvoice) {
    ASSERT_NO_FATAL_FAILURE(prepareCupons());
    ASSERT_NO_FATAL_FAILURE(prepareCOMM());
    OperadorAnotadorNF operador;
    EmissaoNFCupons f(1);
    ASSERT_NO_FATAL_FAILURE(preenchaFormulario(f));
    QStringList linhas;
    ASSERT_TRUE(f.MonteRequisicao(linhas));
    CupomNFCe cupom;
    QString erro, xml, chave;
    ASSERT_TRUE(NFe_CupomDaRequisicaoSubstituicao(linhas, cupom, erro)) << erro.toStdString();
    ASSERT_TRUE(NFCe_GereXMLCupom(cupom, xml, chave, erro)) << erro.toStdString();
    emitaNaFila(xml, chave);
    const QString requisicao = frmMain().PastaTemp + "NFSCF-ECF1-TESTE.REQ";
    ASSERT_TRUE(SalveListaComControle(linhas, requisicao, 2, 12));
    QFile arquivo(requisicao);
    ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
    const QByteArray pedido = arquivo.readAll(), lixo("\x01\x02LIXO SEM FORMATO\r\n");
    const auto insira = [](int64_t id, const char* tipo, const QByteArray* anexo, int processado = 0) {
        rodeCOMM(QStringLiteral("INSERT INTO COMM (ID, OWNER, REQID, REQFILE, RESP, RESULTADO, PROCESSADO_DONE) VALUES "
                                "(%1, 'PDV.1:', '%2', %3, '', ' ', %4)").arg(id).arg(QLatin1String(tipo))
                     .arg(anexo ? QStringLiteral(":ARQ") : QStringLiteral("NULL")).arg(processado), anexo);
    };
    AtendimentoCOMMServidor servidor;
    InstaleAtendimentoNFSubstituicao(servidor);
    // The first request issues the invoice; a row another pass already took is left to it, and a
    // back-office kind is the back office's.
    insira(1, RequisicaoEmissaoNFSubstituicao, &pedido);
    insira(2, RequisicaoEmissaoNFSubstituicao, &pedido, 1);
    insira(3, "PDV-HCHEQUE", nullptr);
    EXPECT_EQ(servidor.AtendaPendentes(), 1);
    EXPECT_EQ(servidor.AtendaPendentes(), 0) << "an answered row is not answered again";
    // The same coupons asked again (the till never saw the first answer), garbage, no file, an
    // unknown kind.
    insira(4, RequisicaoEmissaoNFSubstituicao, &pedido);
    insira(5, RequisicaoEmissaoNFSubstituicao, &lixo);
    insira(6, RequisicaoEmissaoNFSubstituicao, nullptr);
    insira(7, "SERVER.OUTRA_COISA", &pedido);
    EXPECT_EQ(servidor.AtendaPendentes(), 4);
    const struct {
        int64_t id;
        const char *resultado, *resp;
    } casos[] = {
        {1, "S", "Nota fiscal eletrônica 7 emitida."},
        {2, "", ""},
        {3, "", ""},
        {4, "S", "Nota fiscal eletrônica 7 já emitida para estes cupons."},
        {5, "N", "Arquivo de requisição inválido."},
        {6, "N", "Requisição sem arquivo de dados."},
        {7, "N", "REQUISIÇÃO DESCONHECIDA PELO SERVIDOR PDV: SERVER.OUTRA_COISA"},
    };
    for (const auto& c : casos) {
        const QStringList l = linhaCOMM(c.id);
        ASSERT_EQ(l.size(), 3) << c.id;
        EXPECT_EQ(l[0], QString::fromLatin1(c.resultado)) << c.id;
        EXPECT_TRUE(l[1].contains(QString::fromUtf8(c.resp))) << c.id << ": " << l[1].toStdString();
        EXPECT_EQ(l[2], c.resultado[0] ? "atendida" : "aberta") << c.id;
    }
    EXPECT_EQ(ReturnCampo(2, DelimitadorCampos, linhaCOMM(4).value(1)), chave);
    EXPECT_EQ(linha("select count(*) from DFE_MAIN where MODELO = 55"), "1") << "one invoice for the coupons";
}
