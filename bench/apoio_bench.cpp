#include "apoio_bench.h"

#include "estacao/estacao_grande.h"

#include "common/calendario.h"
#include "common/caminhos.h"
#include "common/estado.h"
#include "coupon/fechamento_cupom.h"
#include "coupon/cupom_registros.h"
#include "data/records/arquivo_registros.h"
#include "data/records/layouts_cupom.h"
#include "data/records/layouts_produtos.h"
#include "registry/produtos/indices_produtos.h"
#include "printers/bemafi32_simulada.h"
#include "printers/configuracao_ecf.h"
#include "printers/simulador/ecf_simulado.h"
#include "registry/produtos/produtos.h"

#include <QApplication>
#include <QFile>

void AplicacaoBench() {
    static int argc = 1;
    static char nome[] = "pdv_bench";
    static char* argv[] = {nome, nullptr};
    if (QCoreApplication::instance()) return;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    new QApplication(argc, argv);
}

Valor CodigoBarrasEstacaoGrande(int32_t i) {
    const int64_t fabricante = (int64_t(i / 1000) * 2654435761u) % 100000;
    return Valor::deInteiro(7890000000000 + fabricante * 100000 + (i % 1000) * 7);
}

bool GraveProdutosEstacaoGrande() {
    QFile f(frmMain().PastaDados + ArquivoProdutos);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    QByteArray bloco;
    for (int32_t i = 1; i <= ProdutosEstacaoGrande; ++i) {
        RegProduto p;
        p.grave<"INDEXFIELD">(i);
        p.grave<"CODIGOPEMU">(100000 + i);
        p.grave<"CODIGOBARRA">(CodigoBarrasEstacaoGrande(i));
        p.grave<"DESCRICAO">(QStringLiteral("PRODUTO %1 %2").arg(char('A' + i % 26)).arg(i));
        p.grave<"FIGURACAO">(QStringLiteral("PRODUTO %1").arg(i));
        p.grave<"VENDA">(Valor::deInteiro(i % 100 + 1));
        p.grave<"VENDAFINAL">(Valor::deInteiro(i % 100 + 1));
        p.grave<"ESTOQUEATUAL">(Valor::deInteiro(1000));
        p.grave<"ALIQUOTAICMS">(Valor::deInteiro(18));
        bloco += p.bytes();
        if (bloco.size() > (1 << 22)) {
            if (f.write(bloco) != bloco.size()) return false;
            bloco.clear();
        }
    }
    if (f.write(bloco) != bloco.size()) return false;
    f.close();
    return RecrieIndicesProdutosComProgresso();
}


bool GraveCuponsEstacaoGrande() {
    const QString pasta = frmMain().PastaPDV;
    BlocoRegistrosEmOrdem<LayoutCupom> dat(pasta + "CUPOM.DAT");
    BlocoRegistrosEmOrdem<LayoutCupomProduto> itens(pasta + "CUPOM_PRODUTOS.DAT");
    BlocoRegistrosEmOrdem<LayoutCupomIDX> idx(pasta + "CUPOM.IDX");
    BlocoRegistrosEmOrdem<LayoutCupomDTM> dtm(pasta + "CUPOM.DTM");
    const int32_t ultimoDia = ReturnDiaSerialHoje() - 1;
    constexpr int32_t PorDia = CuponsEstacaoGrande / 1000;
    for (int32_t k = 1; k <= CuponsEstacaoGrande; ++k) {
        const int32_t dia = ultimoDia - 1000 + (k - 1) / PorDia + 1;
        RegCupom c;
        c.grave<"INDEXFIELD">(k);
        c.grave<"DATA">(DiaSerialToData(dia));
        c.grave<"HORA">(QStringLiteral("10:30"));
        c.grave<"COD_CAIXA">(1);
        c.grave<"NUMERO_COO">(k);
        c.grave<"NUMERO_CCF">(k);
        c.grave<"DATA_MOVIMENTO">(QString::number(dia));
        c.grave<"IDCOPIA">(1);
        c.grave<"TOTAL">(Valor::deInteiro(24));
        c.grave<"CHECKSUM">(Cupom_CalculeCodigoVerificacao(c));
        dat.acrescente(c);
        for (uint16_t n = 1; n <= 2; ++n) {
            RegCupomProduto r;
            r.grave<"INDEXFIELD_CUPOM_MAIN">(k);
            r.grave<"NUMERO_ITEM">(n);
            r.grave<"BICO_COD">(-1);
            r.grave<"PRODUTO_COD">(k % ProdutosEstacaoGrande + 1);
            r.grave<"QUANTIDADE">(Valor::deInteiro(2));
            r.grave<"PRECO_VENDA">(Valor::deInteiro(6));
            r.grave<"TOTAL">(Valor::deInteiro(12));
            r.grave<"CHECKSUM">(CupomProduto_CalculeCodigoVerificacao(r));
            itens.acrescente(r);
        }
        RegCupomIDX e;
        e.grave<"DIA">(dia);
        e.grave<"INDEXFIELD">(k);
        idx.acrescente(e);
        RegCupomDTM m;
        m.grave<"DATA_MOVIMENTO">(dia);
        m.grave<"INDEXFIELD">(k);
        m.grave<"IDCOPIA">(1);
        dtm.acrescente(m);
    }
    dat.esvazie(), itens.esvazie(), idx.esvazie(), dtm.esvazie();
    return dat.ok() && itens.ok() && idx.ok() && dtm.ok() && CUPOM_GraveVersaoArquivo() &&
           CUPOM_PRODUTOS_GraveVersaoArquivo();
}

void ImpressoraSimuladaBench(const QString& pasta, int16_t modelo) {
    QFile ini(caminho(pasta, "CONFIG.INI"));
    if (ini.open(QIODevice::WriteOnly)) ini.write("[Impressora Fiscal - Configuracoes]\r\nPorta=1\r\nDispositivo=SIMULADOR\r\n");
    ini.close();
    EstadoMain& e = frmMain();
    e.ModeloECF = modelo;
    e.PortaECF = 1;
    e.PortaECFAberta = false;
    DescarteBemaFI32Simulada();
    ECFSimulado(PastaECFSimulado()).programaAliquota(Valor::deInteiro(18), false);
}

PassosCronometrados::PassosCronometrados(std::vector<std::pair<std::string, std::string>> pares) : pares_(std::move(pares)) {
    instalePassoFechamento([this](const char* nome) { marque(nome); });
}

PassosCronometrados::~PassosCronometrados() { pare(); }

void PassosCronometrados::pare() { instalePassoFechamento(nullptr); }

void PassosCronometrados::comece() {
    inicio_.assign(pares_.size(), -1);
    fim_.assign(pares_.size(), -1);
    relogio_.start();
    marque("inicio");
}

double PassosCronometrados::ms(size_t par) const {
    return inicio_[par] >= 0 && fim_[par] >= inicio_[par] ? double(fim_[par] - inicio_[par]) / 1e6 : 0;
}

void PassosCronometrados::marque(const char* nome) {
    const qint64 agora = relogio_.nsecsElapsed();
    for (size_t i = 0; i < pares_.size(); ++i) {
        if (pares_[i].first == nome && inicio_[i] < 0) inicio_[i] = agora;
        else if (pares_[i].second == nome && inicio_[i] >= 0 && fim_[i] < 0) fim_[i] = agora;
    }
}
