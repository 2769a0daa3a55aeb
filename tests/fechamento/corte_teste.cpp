#include "corte_teste.h"

#include "cash/turnos.h"
#include "common/operador.h"
#include "coupon/cupom_registros.h"
#include "coupon/estado_cupom.h"
#include "coupon/grande_total.h"
#include "registry/clientes/clientes.h"
#include "data/records/registros_ordenados.h"
#include "registry/arquivos_cadastros.h"
#include "registry/nozzles/encerrantes.h"
#include "registry/nozzles/tanques.h"

#include <QCoreApplication>

#include <cstdio>

namespace CorteFechamento {

using namespace CorteEnergia;

namespace {

// Nobody at the till: boxes answered Ok (their texts as facts), the sale paid in cash.
class OperadorCaixa final : public Operador {
public:
    RespostaOperador responda(const PedidoOperador& p) override {
        std::fprintf(stderr, "box: %s\n", qPrintable(p.texto));
        DigaFato(QStringLiteral("caixa%1").arg(++caixas), p.texto.simplified());
        return {p.texto.contains(QStringLiteral("Deseja realmente")) ? mrYes : mrOk, {}};
    }
    int exibaModal(QDialog& d, const QString& nome) override {
        if (nome != QLatin1String(TfrmVendas_Pgto::NomeForma)) return mrOk;
        TelaPagamento& t = static_cast<TfrmVendas_Pgto&>(d).logica();
        DigitePagamento(t, {{qEnvironmentVariableIntValue(VarPrazo) == 1 ? "5" : "1", ValorToTexto(TextoToValor(t.Total()))}});
        return t.fechada() ? t.resultado().resultado : 0;
    }
    int caixas = 0;
};

int contePorChave(const QString& arquivo, int tamanho, int32_t chave, int deslocamento) {
    auto f = AbraCadastro(arquivo, tamanho);
    if (!f) return 0;
    std::vector<char> r(size_t(tamanho), 0);
    int n = 0;
    for (int64_t i = 0; i < f->quantidade(); ++i)
        if (f->posicione(i) && f->leia(r.data()) && bytesRegistro::leia<int32_t>(r.data() + deslocamento) == chave) ++n;
    return n;
}

int64_t registros(const QString& arquivo, int tamanho) {
    auto f = AbraCadastro(arquivo, tamanho);
    return f ? f->quantidade() : 0;
}

}  // namespace

bool PrepareCaixaCorte() {
    static OperadorCaixa operador;
    static RelogioFixo relogio(QDateTime(QDate(2024, 3, 15), QTime(10, 30, 0)));
    PrepareCaixaFilho(operador, relogio, qEnvironmentVariable(VarPasta));
    if (!BD().FB_IniciarBancoSERVER() || !CarregueCachesCadastros()) return false;
    InstaleRegistrosAposVenda();
    estadoCupom().ControleSaldoClientes = configClientes().SaldoClientes = true;
    // As the start reads it from the printer.
    return SerieECFConhecida();
}

bool VendaCorte(TurnoVenda& turno) {
    TelaVendas tela;
    tela.definaTurno(turno);
    tela.FormCreate();
    if (tela.FormShow() != ResultadoAbertura::Pronta) return false;
    tela.digite("1");
    tela.Enter();
    tela.digite("10");
    tela.Enter();
    tela.Enter();
    for (int i = 0; i < ItensLoja; ++i) {
        tela.digite(CodigoDemo(i));
        tela.Enter();
        tela.Enter();
        QCoreApplication::processEvents();
    }
    if (!tela.CupomAbertoNaTela()) return false;
    if (qEnvironmentVariableIntValue(VarPrazo) == 1) {
        tela.ClienteSelected = true;
        tela.ClienteVenda.grave<"INDEXFIELD">(ClientePrazo);
        tela.ClienteVenda.grave<"LIMITE">(Valor::deInteiro(10000));
        tela.definaCamposCliente(QStringLiteral("TRANSPORTES DEMO"), QStringLiteral("111.444.777-35"), QStringLiteral("ABC1234"),
                                 {}, {}, {});
    }
    Marque(qEnvironmentVariable(VarPasta), QStringLiteral("inicio"));
    return FecheCupom(&tela, tela.documento(), EtapasFechamentoDaTela(tela));
}

void DigaFatosVenda(int32_t turno) {
    const EstadoECFSimulado ecf = ECFSimulado(PastaECFSimulado()).dados();
    DigaFato("ecf_coo_ultimo", ecf.COOUltimoCupom);
    DigaFato("ecf_total_ultimo", ecf.TotalUltimoCupom.bruto());
    DigaFato("ecf_livre", ecf.Documento == DocumentoECF::Livre ? 1 : 0);
    DigaFato("ecf_cancelamentos", ecf.Cancelamentos.bruto());
    const int32_t coo = qEnvironmentVariableIntValue(VarCOO);
    const RetratoCupons r = RetrateCupons(turno, coo);
    DigaFato("abertos", r.abertos);
    DigaFato("gravados", r.gravados);
    DigaFato("cancelado", r.cancelado ? 1 : 0);
    DigaFato("total", r.total.bruto());
    DigaFato("chave", r.chave);
    DigaFato("registros_dat", r.registrosDAT);
    DigaFato("lancamentos", r.lancamentos);
    DigaFato("valor_lancamento", r.valorLancamento.bruto());
    DigaFato("tipo_lancamento", r.tipoLancamento);
    RegCupom noDAT;
    DigaFato("cancelado_dat", r.chave > 0 && ReturnCupom_ByIndexField(noDAT, r.chave) ? (noDAT.leia<"CANCELADO">() ? 1 : 0) : -1);
    DigaFato("itens_dat", r.chave > 0 ? contePorChave(ArquivoCupomProdutosDAT(), RegCupomProduto::Tamanho, r.chave, 0) : 0);
    DigaFato("idx", r.chave > 0 ? contePorChave(ArquivoCupomIDX(), RegCupomIDX::Tamanho, r.chave, 4) : 0);
    DigaFato("dtm", r.chave > 0 ? contePorChave(ArquivoCupomDTM(), RegCupomDTM::Tamanho, r.chave, 4) : 0);
    DigaFato("n_cupom_dat", registros(ArquivoCupomDAT(), RegCupom::Tamanho));
    DigaFato("n_cupom_produtos_dat", registros(ArquivoCupomProdutosDAT(), RegCupomProduto::Tamanho));
    RegBico bico;
    DigaFato("encerrante", ReturnBico_ByIndex(1, bico) ? bico.leia<"EncerranteAtual">().bruto() : -1);
    const int32_t tanque = ChaveTanqueLMCDoBico(1);
    RegTanque t;
    DigaFato("tanque",
             tanque > 0 && LeiaPorChave(ArquivoDados(ArquivoTanques), tanque, t) >= 0 ? t.leia<"Estoque">().bruto() : -1);
    for (int i = 0; i < ItensLoja; ++i) {
        RegProduto p;
        DigaFato(QStringLiteral("estoque%1").arg(i),
                 ReturnProdutoMain_ByCodBarraIndexado(TextoToValor(CodigoDemo(i)), p) ? p.leia<"ESTOQUEATUAL">().bruto() : -1);
    }
    int32_t maior = 0;
    {
        ConsultaPtr q;
        TransacaoPtr tr;
        BD().FB_CriarQueryServer(q, tr);
        q->definaSQL("SELECT MAX(INDEXFIELD) AS K FROM CUPOM_MAIN");
        if (q->abra() && !q->eof()) maior = q->campo("K").inteiro();
        DigaFato("gerador", BD().FB_GenIDAtual(*q, QStringLiteral("CUPOM_G1")));
    }
    RegCupom ultimo;
    if (ReturnUltimoCupom(ultimo)) maior = std::max(maior, ultimo.chave());
    DigaFato("maior_chave", maior);
    RegCliente cliente;
    DigaFato("saldo_cliente", ReturnCliente_ByIndex(cliente, ClientePrazo) ? cliente.leia<"SALDO">().bruto() : -1);
}

void GraveClientePrazo() {
    RegCliente c;
    LimpeRegistroCliente(c);
    c.grave<"INDEXFIELD">(ClientePrazo);
    c.grave<"NOME">(QStringLiteral("TRANSPORTES DEMO"));
    c.grave<"SALDO">(Valor::deInteiro(1000));
    c.grave<"LIMITE">(Valor::deInteiro(10000));
    GraveRegistroOrdenado(ArquivoClientes(), c, true);
}

QString Fato(const std::map<QString, QString>& f, const char* nome) {
    const auto it = f.find(QString::fromLatin1(nome));
    return it == f.end() ? QStringLiteral("(sem ") + QString::fromLatin1(nome) + ')' : it->second;
}

}  // namespace CorteFechamento
