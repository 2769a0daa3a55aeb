#include "sales/venda_teste.h"

#include "common/codigos_barras.h"
#include "cash/servicos_caixa.h"
#include "cash/turnos.h"
#include "common/codec.h"
#include "printers/estado_impressora_fiscal.h"

QString CodigoDemo(int n) {
    const QString doze = QStringLiteral("789") + IntToStrZeros(9, 100000 + n);
    return doze + ReturnDigitoEAN(doze);
}

QString EtiquetaBalanca(int gramas, bool digitoCerto) {
    const QString doze = QString::number(CodigoBalanca) + IntToStrZeros(5, gramas);
    const int digito = ReturnDigitoEAN(doze).toInt();
    return doze + QString::number(digitoCerto ? digito : (digito + 1) % 10);
}

bool CrieTabelasCupomServidor() {
    for (const Passo& p : TBDVersion::Passos()) {
        // the terminal's claim too, under which the sale's recovery acts
        bool cupom = p.rotina == QLatin1String("AtualizeTabelaVigenciaAliquotaFCP") ||
                     p.rotina == QLatin1String("AtualizeTabelaPossesEstacao");
        for (const ItemPasso& i : p.itens)
            if (i.tabela && i.tabela->def && i.tabela->def->nome.startsWith(QLatin1String("CUPOM_"))) cupom = true;
        if (cupom && p.banco == BancoEsquema::Servidor && !TBDVersion::RodePasso(p)) return false;
    }
    return true;
}

bool CrieTabelaTurnosServidor() {
    for (const Passo& p : TBDVersion::Passos())
        if (p.rotina == QLatin1String("AtualizeTabelasCaixasTotal") && p.banco == BancoEsquema::Servidor)
            return TBDVersion::RodePasso(p);
    return false;
}

bool CrieTabelaFlagsServidor() {
    for (const Passo& p : TBDVersion::Passos()) {
        bool flags = false;
        for (const ItemPasso& i : p.itens)
            flags |= i.tabela && i.tabela->def && i.tabela->def->nome == QLatin1String("FLAGS");
        if (flags && p.banco == BancoEsquema::Servidor && !TBDVersion::RodePasso(p)) return false;
    }
    return true;
}

int32_t VendaTeste::abraTurno() { return AbraTurnoServidor(); }

int32_t AbraTurnoServidor() {
    if (!CrieTabelaTurnosServidor()) return 0;
    const int32_t chave = NovoCodigoCaixaTotal();
    RegCaixaTotal t;
    t.grave<"INDEXFIELD">(chave);
    t.grave<"DATA_ABERTURA">(QStringLiteral("15/03/2024"));
    t.grave<"HORA_ABERTURA">(QStringLiteral("06:00"));
    t.grave<"CAIXA">(1);
    t.grave<"RESPONSAVEL">(1);
    if (!InsiraCaixaTotal(t)) return 0;
    frmMain().CaixaAtual = chave;
    frmMain().RegCaixaAtual = t.bytes();
    return chave;
}

void VendaTeste::SetUp() {
    EstacaoBD::SetUp();
    instaleRelogio(&relogio_);
    instalePausaECF([this](int ms) { relogio_.avance(ms); });
    instalePausaSQLCupom([](int) {});
    EstadoMain& e = frmMain();
    e.NumeroPDV = 1;
    e.ModeloECF = 11;
    e.PortaECF = 1;
    e.PortaECFAberta = false;
    e.NomeFantasia = QStringLiteral("POSTO DEMONSTRAÇÃO");
    estadoCupom() = EstadoCupom();
    estadoImpressoraFiscal() = EstadoImpressoraFiscal();
    estacao.escreva("CONFIG.INI", "[Impressora Fiscal - Configuracoes]\r\nPorta=1\r\nDispositivo=SIMULADOR\r\n"
                                  "[Modulo Leitura das Bombas - Configuracoes]\r\nQEVO_Ativa=N\r\n");
    DescarteBemaFI32Simulada();
    ECFSimulado ecf(PastaECFSimulado());
    ecf.programaAliquota(Valor::deInteiro(18), false);
    ecf.programaAliquota(Valor::deInteiro(25), false);
    ecf.programaAliquota(Valor::deInteiro(5), true);

    ASSERT_TRUE(CrieCadastrosDemo(estacao.pasta()));
    RegProduto kg;
    kg.grave<"INDEXFIELD">(900);
    kg.grave<"CODIGOPEMU">(9900);
    kg.grave<"CODIGOBARRA">(Valor::deInteiro(CodigoBalanca));
    kg.grave<"DESCRICAO">(QStringLiteral("QUEIJO MUSSARELA"));
    kg.grave<"FIGURACAO">(QStringLiteral("QUEIJO MUSSARELA KG"));
    kg.grave<"UNIDADE">(2);
    kg.grave<"VENDA">(TextoToValor(QStringLiteral("39,90")));
    kg.grave<"VENDAFINAL">(TextoToValor(QStringLiteral("39,90")));
    kg.grave<"ESTOQUEATUAL">(Valor::deInteiro(50));
    kg.grave<"ALIQUOTAICMS">(Valor::deInteiro(18));
    ASSERT_EQ(SaveProdutoComIndices(kg), 0);
    ASSERT_TRUE(CarregueCachesCadastros());

    ASSERT_TRUE(BD().FB_IniciarBancoSERVER());
    ASSERT_TRUE(CrieTabelasCupomServidor());
}

void VendaTeste::TearDown() {
    EXPECT_EQ(mensagens(), esperadas_);
    tela_.reset();
    ImpFiscal_FechaPorta();
    DescarteBemaFI32Simulada();
    instalePausaECF(nullptr);
    instalePausaSQLCupom(nullptr);
    instaleRelogio(nullptr);
    servicosVendas() = ServicosVendas();
    servicosCaixa() = ServicosCaixa();
    EstadoMain& e = frmMain();
    e.CaixaAtual = -1;
    e.RegCaixaAtual.clear();
    e.TecladoVirtualAtivo = false;
    e.ModeloECF = 0;
    e.PortaECF = 0;
    e.PortaECFAberta = false;
    e.IndicesAliquotasECF.clear();
    e.AliquotasECF.clear();
    EstacaoBD::TearDown();
}

void VendaTeste::abraTela(const TurnoVenda& turno) {
    tela_ = std::make_unique<TelaVendas>();
    tela_->definaTurno(turno);
    tela_->FormCreate();
    ASSERT_EQ(tela_->FormShow(), ResultadoAbertura::Pronta);
    ASSERT_EQ(tela_->foco(), CampoVenda::Cod);
}

void VendaTeste::espereMensagem(const QString& texto, int resposta) {
    operador_.responda(resposta);
    esperadas_ << texto;
}

void VendaTeste::espereDialogo(const QString& titulo, const QString& texto, int resposta) {
    operador_.conduza(TfrmMyTimerDialog::NomeForma, [titulo, texto, resposta](QDialog& d) {
        auto& dialogo = static_cast<TfrmMyTimerDialog&>(d);
        EXPECT_EQ(dialogo.logica().titulo(), titulo);
        EXPECT_EQ(dialogo.logica().mensagem(), texto);
        return resposta;
    });
}

QStringList VendaTeste::mensagens() const {
    QStringList r;
    for (const PedidoOperador& p : operador_.pedidos())
        if (p.tipo != TipoPedido::Escolha) r << p.texto;
    return r;
}

QStringList VendaTeste::comandosECF() const {
    QStringList r;
    QFile f(caminho(PastaECFSimulado(), "JORNAL.TXT"));
    if (!f.open(QIODevice::ReadOnly)) return r;
    for (const QString& l : Codec::deWin1252(f.readAll()).split("\r\n"))
        if (l.startsWith("CMD ")) r << l.mid(4);
    return r;
}

QStringList VendaTeste::linhasOPN() {
    QStringList l;
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryServer(q, t);
    q->definaSQL("SELECT NUMERO_ITEM, PRODUTO_COD, QUANTIDADE, TOTAL, CANCELADO FROM CUPOM_ITENS "
                 "WHERE INDEXFIELD_CUPOM_MAIN = :K ORDER BY NUMERO_ITEM");
    q->parametro("K", ChaveDocumentoAberto());
    EXPECT_TRUE(q->abra()) << q->erro().texto().toStdString();
    for (; q->ativa() && !q->eof(); q->proximo())
        l << QStringList{q->campo("NUMERO_ITEM").texto(), q->campo("PRODUTO_COD").texto(),
                         ValorToTexto3Dec(q->campo("QUANTIDADE").valor()), ValorToTexto(q->campo("TOTAL").valor()),
                         q->campo("CANCELADO").texto()}
                 .join('|');
    return l;
}
