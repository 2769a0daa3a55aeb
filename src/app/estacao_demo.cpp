#include "app/estacao_demo.h"

#include "app/dados_empresa.h"

#include "cash/demo_caixas.h"
#include "cheques/demo_cheques.h"
#include "common/arquivo_texto.h"
#include "common/arquivos_opcoes.h"
#include "common/caminhos.h"
#include "common/config_ini.h"
#include "common/estado.h"
#include "customers/demo_clientes.h"
#include "data/automacao/esquema_automacao.h"
#include "data/banco_novo.h"
#include "data/conexao.h"
#include "data/motor_estacao.h"
#include "dfe/sat/demo_sat.h"
#include "partners/correntista/demo_cartoes.h"
#include "partners/cashback/demo_cashback.h"
#include "partners/cupons/demo_cupons.h"
#include "partners/fidelidade/demo_fidelidade.h"
#include "partners/orcamentos/demo_orcamentos.h"
#include "partners/wallet/demo_carteira.h"
#include "partners/scanntech/demo_scanntech.h"
#include "dfe/simulador/sefaz_demo.h"
#include "fiscal/demo_fiscal.h"
#include "fiscal/legal/demo_legal.h"
#include "food/demo_food.h"
#include "handheld/demo_pos.h"
#include "pdvserver/email/email_demo.h"
#include "payment/demo_pagamento.h"
#include "payment/tef/configuracao_tef.h"
#include "printers/ecf_demo.h"
#include "printers/impressora_nf_demo.h"
#include "common/pastas_estacao.h"
#include "common/valores.h"
#include "registry/arquivos_cadastros.h"
#include "registry/demo/cadastros_demo.h"
#include "reports/demo_relatorios.h"
#include "registry/employees/demo_funcionarios.h"
#include "registry/employees/funcionarios.h"
#include "registry/formas/formas_pagamento.h"
#include "registry/kits/kits.h"
#include "registry/nozzles/bicos.h"
#include "registry/produtos/produtos.h"
#include "registry/produtos/produtos_fiscais.h"
#include "server/links/retaguarda/simulador_retaguarda.h"
#include "common/campos.h"
#include "pumps/demo_abastecimentos.h"
#include "pumps/tanks/medidor_simulado_estacao.h"
#include "sales/demo_vendas.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cstdio>

namespace {

bool crieArquivoSeFaltar(const QString& arquivo, const QStringList& linhas) {
    return QFile::exists(arquivo) || anexeLinhas(arquivo, linhas);
}

// The station's own machine (the one its server is started as) issues its NFC-e and NF-e, in
// series 1, as the back office assigns them; files already there stay.
bool crieSpoolersDemo(const QString& pasta) {
    const QString registro = QStringLiteral("SPOOLER=") +
                             JunteCamposDelimitadosLista(DelimitadorCampos,
                                                         {QString::fromLatin1(MaquinaSATDemo), QStringLiteral("1")});
    for (const char* nome : {"WC6169070.PEMU", "WC6169081.PEMU"}) {
        const QString arquivo = caminho(pasta, QStringLiteral("DATA/") + QLatin1String(nome));
        if (!QFile::exists(arquivo) && !GraveArquivoOpcoes(QString::fromLatin1(nome), arquivo, {registro})) return false;
    }
    return true;
}

// A setting the station lacks gets its demo value; one already there stays as it is.
bool completeConfig(const QString& arquivo, const char* secao, const char* chave, const char* valor) {
    QStringList config;
    if (!CarregueINI(arquivo, config)) return false;
    if (!LeiaINI(QString::fromLatin1(secao), QString::fromUtf8(chave), config).isEmpty()) return true;
    return GraveChaveINI(arquivo, QString::fromLatin1(secao), QString::fromUtf8(chave), QString::fromLatin1(valor));
}

// An empty database that the till's start-up fills with its tables (a new one, until then).
bool crieBancoSeFaltar(const QString& arquivo) {
    if (QFile::exists(arquivo)) return true;
    Conexao conexao;
    conexao.BancoDados = arquivo;
    return CrieBancoNovo(conexao) && conexao.desconecte();
}

// The station's company: that of the test certificate, in a city of the IBGE table. In São Paulo,
// whose rules do not ask for the PAF-ECF program.
bool graveEmpresaDemo(const QString& pasta) {
    const QString config = caminho(pasta, "CONFIG.INI");
    const char* const dados[][2] = {{"Nome_Fantasia", "POSTO DEMONSTRACAO"}, {"Razao", "POSTO DEMONSTRACAO LTDA"},
                                    {"CNPJ", "12.345.678/0001-95"},         {"IE", "111222333444"},
                                    {"Logradouro", "AV. PAULISTA"},          {"Numero", "1000"},
                                    {"Bairro", "BELA VISTA"},                {"Cidade", "SAO PAULO"},
                                    {"UF", "SP"},                            {"CEP", "01310-100"},
                                    {"Telefone", "1133334444"}};
    for (const auto& d : dados)
        if (!completeConfig(config, SecaoDadosEmpresa, d[0], d[1])) return false;
    return true;
}

// Folders, settings and the two databases of the station.
bool crieEstacao(const QString& pasta) {
    for (const char* sub : {"DATA", "DATA/PDV", "DATA/BD", "LOG/PDV", "DATA/COFRE_SIMULADO"})
        if (!QDir().mkpath(caminho(pasta, sub))) return false;
    // The station is its own server: the server database lies beside the local one and both are
    // opened by the engine inside each process.
    const QString pastaBD = comBarra(QDir(caminho(pasta, "DATA/BD")).absolutePath());
    // Its till and its PDV server share these databases: an engine of the station that lets
    // several processes open them. Without it the till still runs, alone.
    QString erroMotor;
    if (!PrepareMotorCompartilhado(pasta, &erroMotor))
        std::fprintf(stderr, "pdv: %s: the till and the PDV server cannot run at once on this station\n",
                     erroMotor.toLocal8Bit().constData());
    const QString config = caminho(pasta, "CONFIG.INI");
    return crieArquivoSeFaltar(config, {"[Impressora Fiscal - Configuracoes]", "Porta=0", "Numero do ECF=1"}) &&
           // No pump automation until the station has one to talk to.
           completeConfig(config, "Modulo Leitura das Bombas - Configuracoes", "QEVO_Ativa", "N") &&
           // The automatic coupon printing stays off until the person switches it on; then a
           // nozzle with two fuelings waiting already gets its coupon.
           completeConfig(config, "Modulo Leitura das Bombas - Configuracoes", "QEVO_ImpressaoAutomaticaAtiva", "N") &&
           completeConfig(config, "Modulo Leitura das Bombas - Configuracoes", "QEVO_ImpressaoAutomaticaLimite", "1") &&
           // The movement screens show the shift's cash in hand.
           completeConfig(config, "Sistema - Configuracoes Gerais", "ExibirValoeEmMaos", "S") &&
           // The closing prints the shift's cash report and keeps its PDF.
           completeConfig(config, "Sistema - Configuracoes Gerais", "ImprimirRelatorioCXaoFechar", "S") &&
           // A sale with a plate shows the vehicle's average consumption.
           completeConfig(config, "Modulo de Vendas - Configuracoes", "OP12_8", "S") &&
           // The simulated checkout scale on COM1 (Filizola BP6).
           completeConfig(config, "Balanca - Configuracoes", "Modelo", "1") &&
           completeConfig(config, "Balanca - Configuracoes", "Porta de comunicacao", "1") &&
           completeConfig(config, "Balanca - Configuracoes", "Dispositivo", "SIMULADOR") &&
           // Purchase vouchers issued and received by the simulated back office's book.
           completeConfig(config, "Vale Compra - Configuracoes", "Servidor", "SIMULADOR") &&
           // Fleet accounts answered by the simulated back office's book.
           completeConfig(config, "Conta Corrente - Configuracoes", "Servidor", "SIMULADOR") &&
           // "Atualização de preços nas bombas" offers the scheduled change.
           completeConfig(config, "Sistema - Configuracoes Gerais",
                          "Habilitar programação de horário para mudança automática de preços.", "S") &&
           crieArquivoSeFaltar(caminho(pasta, "DATA/BDCONFIG.SET"), {"SERVER.PATH=" + pastaBD, "COMM.PATH=" + pastaBD}) &&
           // The simulated smart safe's deposits, taken by the withdrawal once the safe is enabled.
           crieArquivoSeFaltar(caminho(pasta, "DATA/COFRE_SIMULADO/DEPOSITOS.TXT"),
                               {"9001;501;150,00;CARLOS;14/12/2026;08:10;T", "9002;502;75,50;ANA;14/12/2026;09:40;F"}) &&
           crieBancoSeFaltar(pastaBD + "PEMUPDV.FDB") && crieBancoSeFaltar(pastaBD + "PEMUPDV_SERVER.FDB") &&
           CrieAutomacaoDemo(pasta) && GraveConfiguracaoECFDemo(pasta) &&
           CrieCadastrosDemo(pasta) && CrieCaixasDemo(pasta) && CrieClientesDemo(pasta) && CrieFoodDemo(pasta) &&
           GraveConfiguracaoTEFDemo(pasta) && CrieSATDemo(pasta) && crieSpoolersDemo(pasta) && CriePromocoesDemo(pasta);
}

// The NFC-e mode: the issuer is the station's company, that of the test certificate.
bool crieNFCeDemo(const QString& pasta) {
    // The PIS and COFINS of every product, which the electronic documents require: the back
    // office's auxiliary export (code, kind, PIS CST and rate, COFINS CST and rate, ...).
    const QString auxiliares = caminho(pasta, QStringLiteral("DATA/") + QLatin1String(ArquivoDadosAuxiliares));
    if (!QFile::exists(auxiliares)) {
        QStringList linhas;
        VarraArquivo<LayoutProduto>(caminho(pasta, QStringLiteral("DATA/") + QLatin1String(ArquivoProdutos)), [&](const RegProduto& p, int64_t) {
            if (p.leia<"DELETED">()) return false;
            const bool combustivel = p.leia<"TIPO">() == TipoProduto::Combustivel;
            // Fuels pay both at the refinery (CST 04, no rate at the till).
            const QString cst = combustivel ? QStringLiteral("04") : QStringLiteral("01");
            linhas << JunteCamposDelimitados(DelimitadorCampos,
                                             {QString::number(p.leia<"CODIGOPEMU">()), QString::number(p.leia<"TIPO">()), cst,
                                              combustivel ? QStringLiteral("0,00") : QStringLiteral("1,65"), cst,
                                              combustivel ? QStringLiteral("0,00") : QStringLiteral("7,60"), QString(),
                                              QString(), QString(), QString()});
            return false;
        });
        if (linhas.isEmpty() || !SaveFileFromStringList(auxiliares, linhas)) return false;
    }
    const QString ibge = caminho(pasta, "IBGE.DAT");
    if (!QFile::exists(ibge) && !QFile::copy(caminho(QCoreApplication::applicationDirPath(), "IBGE.DAT"), ibge))
        return false;
    // The invoice that replaces coupons goes from the till to the PDV server through the COMM
    // table of the communication database (made with its table as the back office makes it).
    const QString comm = comBarra(QDir(caminho(pasta, "DATA/BD")).absolutePath()) + QStringLiteral("PEMUCOMM.FDB");
    if (!QFile::exists(comm)) {
        SimuladorRetaguarda criadora;
        if (!criadora.abra(comm, QStringLiteral("SYSDBA"), QString::fromLatin1(SenhaPadraoBancoDados))) {
            std::fprintf(stderr, "pdv: COMM database: %s\n", criadora.erro().toLocal8Bit().constData());
            return false;
        }
    }
    if (!crieArquivoSeFaltar(caminho(pasta, "FB_PEMUCOMM.ON"), {QStringLiteral("COMM")})) return false;
    // The DANFE goes to the simulated receipt printer (the till started with /BEMATECH:USB).
    if (!GraveImpressoraNFDemo(pasta)) return false;
    QString erro;
    if (CrieSefazDemo(pasta, erro)) return true;
    std::fprintf(stderr, "pdv: NFC-e mode: %s\n", erro.toLocal8Bit().constData());
    return false;
}

}  // namespace

bool CrieEstacaoDemo(const QString& pasta, OpcoesEstacaoDemo opcoes) {
    // The station itself, then each area's own demo data: one call per area.
    OperadorDemo operador;
    if (!crieEstacao(pasta) || !graveEmpresaDemo(pasta) || !CrieFuncionariosDemo(pasta, operador) || !CrieVendasDemo(pasta) ||
        !CriePagamentoDemo(pasta) || !CrieChequesDemo(pasta) || !CrieAbastecimentosDemo(pasta) || !CrieTerminaisDemo(pasta) ||
        !CrieEmailDemo(pasta) ||
        !CrieFiscalDemo(pasta) || !CrieLegaisDemo(pasta) || !CrieCuponsParceirosDemo(pasta) || !CrieOrcamentosDemo(pasta) || !CrieRelatoriosDemo(pasta) || (opcoes.nfce && !crieNFCeDemo(pasta)) ||
        (opcoes.fidelidade && !CrieFidelidadeDemo(pasta)) || (opcoes.medidor && !CrieMedidorDemo(pasta)) || (opcoes.food && !CrieCozinhaDemo(pasta)) ||
        (opcoes.cashback && !CrieCashbackDemo(pasta)) ||
        (opcoes.carteiraItau && !CrieCarteiraItauDemo(pasta)) ||
        (opcoes.cartaoDistribuidora && !CrieCartoesParceirosDemo(pasta)))
        return false;
    for (const QString& linha : GuiaEstacaoDemo(pasta, opcoes.nfce)) std::printf("%s\n", linha.toLocal8Bit().constData());
    return true;
}

QStringList GuiaEstacaoDemo(const QString& pasta, bool nfce) {
    const PastasDaEstacao pastas(pasta);
    QStringList guia;
    if (nfce) {
        const QString maquina = QString::fromLatin1(MaquinaSATDemo);
        guia << QStringLiteral("Estação NFC-e: primeiro o servidor PDV, que inicia a SEFAZ simulada, num terminal:")
             << QStringLiteral("  pdv ") + pasta + QStringLiteral(" /SQLSERVER /NFCE:") + maquina + QStringLiteral(" /IP")
             << QStringLiteral("depois o caixa, noutro terminal (o DANFE sai na impressora de cupom simulada):")
             << QStringLiteral("  pdv ") + pasta + QStringLiteral(" /NFCE:") + maquina + QStringLiteral(" /BEMATECH:USB")
             << QStringLiteral("O roteiro da SEFAZ simulada (rejeitar, calar) está em \"Modo NFC-e\", no fim deste guia.");
    }
    guia << QStringLiteral("Estação de demonstração pronta. Para vender:")
         << QStringLiteral("  1. O PDV abre na Seleção de Caixa (nos modos SAT, NFC-e e série D, \"F2 - Vendas\" do menu")
         << QStringLiteral("     a abre). Sem caixa aberto, F2 nela abre um:")
         << QStringLiteral("     escolha o caixa (PISTA vende os bicos) e o responsável, \"Abrir (F4)\".")
         << QStringLiteral("  2. Enter sobre o caixa abre a Tela de Vendas.")
         << QStringLiteral("  3. Digite o código de barras do produto e Enter; Enter de novo registra uma unidade (outra")
         << QStringLiteral("     quantidade: digite-a, Enter mostra o total e outro Enter registra):");
    int produtos = 0;
    for (int32_t indice = 1; produtos < 4 && indice < 50; ++indice) {
        RegProduto p;
        if (!ReturnProdutoMain_ByIndex(indice, p) || p.leia<"DELETED">() || p.leia<"TIPO">() != TipoProduto::Produto)
            continue;
        guia << QStringLiteral("       %1  %2  R$ %3")
                    .arg(QString::number(ReturnCodigoBarrasProduto(p).parteInteira()), p.leia<"DESCRICAO">().trimmed(),
                         ValorToTexto(p.leia<"VENDAFINAL">()));
        ++produtos;
    }
    guia << QStringLiteral("     ou o começo da descrição (REFRI) e Enter para escolher na lista de produtos.");
    guia << QStringLiteral("     Por peso: %1 (QUEIJO PRATO KG) e Enter lê a balança simulada (o que está no prato:")
                .arg(CodigoQueijoDemo)
         << QStringLiteral("     DATA/BALANCA_SIMULADA/BALANCA.INI); B no campo quantidade lê de novo.")
         << QStringLiteral("     F9 identifica o(a) vendedor(a) dos próximos itens; Ctrl+D no código pede desconto no")
         << QStringLiteral("     próximo item (os refrigerantes de cola aceitam até 10%). KIT e Enter lista os kits.");
    // A kit that shares its barcode with a product: the sale asks which one.
    for (int32_t id = 1; id < 10; ++id) {
        QStringList kit;
        if (!ReturnDefinicaoKitProdutos_ByID(id, kit)) continue;
        const Valor codigo = TextoInteiroToValor(kit.value(2).trimmed());
        RegProduto p;
        const int32_t indice = ReturnIndexProduto_ByCodBarra(codigo);
        if (indice <= 0 || !ReturnProdutoMain_ByIndex(indice, p)) continue;
        guia << QStringLiteral("     Produto ou kit: o código %1 é de %2 e do kit %3; a janela pergunta qual")
                    .arg(QString::number(codigo.parteInteira()), p.leia<"DESCRICAO">().trimmed(), kit.value(1).trimmed())
             << QStringLiteral("     vender (as setas escolhem a linha, F4 avança, ESC retorna sem vender).");
    }
    guia << GuiaClientesDemo();
    QStringList bicos;
    for (int32_t indice = 1; indice < 100; ++indice) {
        RegBico b;
        if (ReturnBico_ByIndex(indice, b) && !b.leia<"DELETED">()) bicos << QString::number(b.leia<"CodigoVenda">());
    }
    QStringList config;
    if (CarregueINI(caminho(pasta, "CONFIG.INI"), config) &&
        LeiaINI(QStringLiteral("PEMU Medicao - Configuracoes"), QStringLiteral("Simulador"), config) == QLatin1String("S"))
        guia << QStringLiteral("     Tanques: a faixa sob os abastecimentos mostra o medidor simulado (DATA/MEDIDOR_SIMULADO/:")
             << QStringLiteral("     TANQUES.TXT, DESCARGAS.TXT \"tanque|litros\" e FALHAS.INI Ocupado=n, SemEco, EcoErrado,")
             << QStringLiteral("     Dividir, Silencio); clique no número do tanque para ler de novo. Os abastecimentos do")
             << QStringLiteral("     pdv-automacao com --diario AUTOMACAO/SIMULADO/DIARIO.TXT baixam o tanque do bico.")
             << QStringLiteral("     \"Monitoramento de descarga\": Enter inicia e finaliza a descarga do tanque, F10 imprime.")
             << QStringLiteral("     O fechamento do caixa mede os tanques pelo medidor (sem ele, pela régua).");
    if (!bicos.isEmpty())
        guia << QStringLiteral("     Combustível: o abastecimento na lista da esquerda (Enter ou duplo clique), ou o")
             << QStringLiteral("     número do bico (") + bicos.join(QStringLiteral(", ")) +
                    QStringLiteral(") e Enter, que deixa na lista só os do bico: Enter vende o marcado.")
             << QStringLiteral("     Aferição: Espaço marca abastecimentos na lista, Ctrl+A registra todos de uma vez")
             << QStringLiteral("     (Delete na lista de aferições do caixa cancela uma). Manutenções: menu Bombas.")
             << QStringLiteral("     Impressão automática de cupons: QEVO_ImpressaoAutomaticaAtiva=S em CONFIG.INI")
             << QStringLiteral("     [Modulo Leitura das Bombas - Configuracoes]; na Seleção de Caixa a faixa \"Imprimindo")
             << QStringLiteral("     cupom fiscal\" emite a cada 5 s, em dinheiro, um cupom do bico com mais abastecimentos")
             << QStringLiteral("     pendentes que QEVO_ImpressaoAutomaticaLimite (1 aqui); ESC a encerra.");
    QStringList formas;
    VarraArquivo<LayoutFormaPagamento>(ArquivoDados(ArquivoFormasPagamento), [&](const RegFormaPagamento& f, int64_t) {
        if (!f.leia<"DELETED">() && f.leia<"CODIGOPEMU">() != CodigoFormaPemu::NuncaOferecida)
            formas << QString::number(f.leia<"CODIGOID">()) + ' ' + f.leia<"DESCRICAO">().trimmed();
        return false;
    });
    guia << QStringLiteral("  4. F11 fecha o cupom: o código da forma de pagamento, Enter, o valor recebido, Enter,")
         << QStringLiteral("     Enter no operador e Enter para registrar. Formas: ") + formas.join(QStringLiteral(", ")) + '.'
         << QStringLiteral("     Nas formas TEF o SiTef simulado pergunta a modalidade com a primeira opção marcada")
         << QStringLiteral("     (1 - CRÉDITO): numa venda a débito, seta para baixo até 2 - DÉBITO e Enter.")
         << QStringLiteral("     F5 cancela o último item, F2 cancela o cupom, F1 mostra as teclas.")
         << QStringLiteral("     Carteira digital: a forma 10 CARTEIRA DIGITAL sozinha, com o total; o QR code aparece e o")
         << QStringLiteral("     cliente simulado paga após duas consultas (DATA/CARTEIRA_SIMULADA/; FALHAS.INI [Falhas]")
         << QStringLiteral("     RESULTADO=RECUSADO ou SEM_RESPOSTA). ESC na espera cancela o pedido.");
    if (QFile::exists(caminho(pasta, QStringLiteral("DATA/WC6169101.SET")))) guia << GuiaCarteiraItauDemo();
    guia << GuiaChequesDemo();
    guia << GuiaFiscalDemo();
    guia << GuiaLegaisDemo();
    QStringList logins;
    for (int32_t indice = 1; indice < 10; ++indice) {
        RegFuncionario f;
        if (!ReturnFuncionario_ByIndex(f, indice) || f.leia<"DELETED">()) continue;
        const QString senha = SenhaDemoFuncionario(indice);
        if (senha.isEmpty()) continue;
        logins << QStringLiteral("%1 código %2 senha %3").arg(f.leia<"NOME">().trimmed()).arg(f.leia<"CODIGO">()).arg(senha);
    }
    guia << QStringLiteral("  5. Sangria, suprimento e despesa: na Seleção de Caixa, F7 sobre o caixa aberto, a opção e Enter;")
         << QStringLiteral("     cada campo com Enter: o código do operador, a senha, as Observações (podem ficar em branco),")
         << QStringLiteral("     a forma 1 DINHEIRO e o valor; F4 e Sim registram (na despesa o tipo vem antes das Observações,")
         << QStringLiteral("     sem forma). A sangria pergunta se há OUTRA: Não. O menu \"Lançamentos\" fica aberto para o")
         << QStringLiteral("     próximo lançamento; ESC o fecha e volta à tela de onde ele foi aberto.")
         << QStringLiteral("     \"Valor Total em caixa R$\" na tela mostra o caixa do turno depois de cada lançamento.")
         << QStringLiteral("     Receitas: a opção Receitas, código e senha, o tipo (Aluguel de box, Comissão), as Observações,")
         << QStringLiteral("     o valor e a forma, cada um com Enter, e F4;")
         << QStringLiteral("     na forma CHEQUE a receita pede o cheque, guardado com ela no arquivo de cheques do caixa.")
         << QStringLiteral("     Cofre inteligente simulado: pdv-retaguarda-simulada <estação> <estação>/DATA/SHARE --opcoes")
         << QStringLiteral("     WC6169048.PEMU ATIVO=T INTEGRACAO_COFRE_HABILITADO=T INTEGRACAO_COFRE_CODIGOCOFRE=C1 grava as")
         << QStringLiteral("     opções como o retaguarda; a sangria leva os depósitos de DATA/COFRE_SIMULADO/DEPOSITOS.TXT")
         << QStringLiteral("     (RESPOSTA=LIXO, TRUNCADA, DUPLICADA ou NENHUMA em FALHAS.INI ali muda a resposta do cofre).")
         << QStringLiteral("  6. Vale-compra: F7 na Tela de Vendas, \"Emissão de vale-compra\": código e senha, o cupom pago com")
         << QStringLiteral("     troco, CPF, nome, valor e parcelas, F4. Na venda, a forma 11 VALE-COMPRA pede o responsável e")
         << QStringLiteral("     o número de controle impresso no vale (a retaguarda simulada guarda os vales em")
         << QStringLiteral("     DATA/RETAGUARDA_SIMULADA/VALES.TXT; FALHAS.INI [Falhas] SEM_RESPOSTA=S ou RECUSA=S).")
         << QStringLiteral("     Troca de valores: F7 sobre o caixa aberto, \"TROCA DE VALORES\": o código 2 (GERENTE DEMO)")
         << QStringLiteral("     e a senha 4321; em cada lado a forma (recebe 1, 2 ou 3; devolve 1 ou 11 VALE-COMPRA), Enter,")
         << QStringLiteral("     o valor e Enter; F4 registra quando os dois totais fecham e imprime o comprovante.")
         << QStringLiteral("  7. Fatura: F7 na Tela de Vendas, \"Recebimento de fatura\": cliente 1001, o código do funcionário e")
         << QStringLiteral("     F4; Espaço marca as faturas em aberto, F4; a forma 1, Enter, o valor, Enter e F4 registra e")
         << QStringLiteral("     imprime o recibo (cópia em DATA/DOC/). Na forma 2 CHEQUE a linha pede o cheque, guardado")
         << QStringLiteral("     uma vez no arquivo de cheques do caixa e listado no recibo.");
    guia << QStringLiteral("  8. Fim do dia: primeiro venda todos os abastecimentos pendentes (a lista da esquerda na Tela")
         << QStringLiteral("     de Vendas vazia: o fechamento recusa o caixa com abastecimento pendente). Depois F12 sai")
         << QStringLiteral("     da Tela de Vendas para a Seleção de Caixa; F10 sobre o caixa abre o fechamento, que lê os")
         << QStringLiteral("     encerrantes na automação (\"Comunicando com o módulo de automação\"): confira-os e F4;")
         << QStringLiteral("     Sim confirma as vendas; digite o valor em mãos (o dinheiro da gaveta: \"Valor Correto a")
         << QStringLiteral("     Receber\" já desconta cartões e outras formas, mostrados à parte), Enter, Enter e Sim;")
         << QStringLiteral("     se pedida a medição dos tanques pela régua, o volume e Enter em cada linha, F4 e Sim;")
         << QStringLiteral("     Sim fecha o caixa. O PDV diz \"Caixa PISTA (turno ...) FECHADO com sucesso!\" e onde está o")
         << QStringLiteral("     relatório do caixa (impresso na impressora fiscal simulada e em ") +
                QDir::toNativeSeparators(QStringLiteral("DATA/PDV/RELATORIOS/RELATORIO_CAIXA_<turno>.pdf"))
         << QStringLiteral("     da estação), que abre no visualizador de PDF; depois, Movimento > \"Resumo de caixa\" o mostra")
         << QStringLiteral("     de novo (\"Resumo do caixa\" é o do caixa aberto selecionado).")
         << QStringLiteral("     Um caixa sem lançamentos não se fecha: F3 o exclui. Na Seleção de Caixa o painel à")
         << QStringLiteral("     esquerda mostra as teclas dela (F4 resumo, F5 encerrantes, F7 outros lançamentos, F9")
         << QStringLiteral("     aferição, F10 fechamento); na Tela de Vendas F1 mostra as dela.")
         << QStringLiteral("  9. Cadastros à mão: Ctrl+C na Seleção de Caixa lista os clientes por tipo (Tab só os bloqueados,")
         << QStringLiteral("     uma letra abre a busca e F4 acha o próximo; o crédito disponível aparece com \"Exibir limite de")
         << QStringLiteral("     credito disponivel dos clientes correntistas=S\" em [Modulo de Vendas - Clientes cadastrados] do")
         << QStringLiteral("     CONFIG.INI); com um caixa aberto, Enter sobre um cliente abre a Tela de Vendas do caixa")
         << QStringLiteral("     selecionado com a venda já identificada para ele.")
         << QStringLiteral("     Movimento > Despesas mostra os tipos de despesa (criados na retaguarda). F7 sobre o")
         << QStringLiteral("     caixa, \"Relacionamento de cheques\": cheques recebidos fora de uma venda, um após o outro, F4.");
    guia << QStringLiteral(" 10. Série D (notas modelo 2 escritas à mão quando o ECF não pode ser usado): pdv ") + pasta +
                QStringLiteral(" /SERIED.")
         << QStringLiteral("     Na Tela de Vendas tecle o número que o aviso pede, registre os itens e F11: F1 e Shift+Tab")
         << QStringLiteral("     levam ao número da nota; F9 à forma de pagamento: 1 e Enter, Enter aceita o valor; Enter no")
         << QStringLiteral("     código do operador, a senha e Enter; Enter registra a nota (a próxima já vem numerada).");
    guia << QStringLiteral(" 11. Relatórios (menu Relatórios): F9 \"Resumo de vendas\" pede a faixa de cupons (os cupons de")
         << QStringLiteral("     demonstração começam no 1000; ECF 1), F4 e Sim: sai no jornal da impressora fiscal simulada.")
         << QStringLiteral("     A impressora simulada numera do 1: depois da primeira venda nela o resumo conta só os cupons")
         << QStringLiteral("     dela (o salto da numeração é um reinício de operação), por exemplo do 1 ao 10.")
         << QStringLiteral("     \"Resumo de vendas do período\": as datas, F4 mostra o resumo; F7 o analítico e F8 o resumo por")
         << QStringLiteral("     grupo vão em PDF para DATA/TEMP/. \"Cupons emitidos\" (F4) também. \"Vendas por funcionário\":")
         << QStringLiteral("     login, as datas, Selecionar (Espaço marca, Enter confirma) e F4; as vendas com vendedor (F9 na")
         << QStringLiteral("     Tela de Vendas) aparecem por vendedor.");
    guia << QStringLiteral(" 12. Gestão: \"Mix de vendas\" (menu Relatórios, ou  pdv ") + pasta +
                QStringLiteral(" /MIX  como painel")
         << QStringLiteral("     próprio): o ranking do dia e do mês se atualiza e pagina sozinho; T atualiza já, um clique")
         << QStringLiteral("     no título do dia ou do mês escolhe a ordem, X fecha.")
         << QStringLiteral("     Gráfico de produtividade dos frentistas: Ctrl+Alt+P na Tela de Vendas, sem cupom aberto")
         << QStringLiteral("     (login do gerente); F6 barra/pizza, F3 volume ou número de abastecimentos, F4 imprime, F7 o mix.")
         << QStringLiteral("     Consumo médio: F10 na Tela de Vendas, a placa (ABC1234) e o hodômetro, o combustível e F11;")
         << QStringLiteral("     da segunda venda da placa com hodômetro maior em diante a janela do Km/L aparece ao fechar.")
         << QStringLiteral("     Acerto do funcionário (menu Relatórios): o período e F4; Espaço marca os funcionários, F4 o")
         << QStringLiteral("     analítico e F2 o sintético.")
         << QStringLiteral("     Exportações contábeis: menu Fiscal > Opções adicionais, \"Integração WK Sistemas\",")
         << QStringLiteral("     \"Integração RM Sistemas\" e \"Integração CP-00\" (Quenda): o período e a pasta de destino.")
         << QStringLiteral("     Abastecimentos da automação: menu Relatórios > Abastecimentos, o período e F4 (F5 filtra).")
         << QStringLiteral("     Um abastecimento novo com o caixa aberto: FIREBIRD=") + caminho(pasta, "FIREBIRD") +
                QStringLiteral(" pdv-automacao")
         << QStringLiteral("     ") + caminho(pasta, "AUTOMACAO/DATA/PEMUDB_AUT.FDB") + QStringLiteral(" --diario ") +
                caminho(pasta, "AUTOMACAO/SIMULADO/DIARIO.TXT")
         << QStringLiteral("     \"PRECO 06 6,199\" \"ABASTECER 06 12,500\" (o bico, o tanque e o combustível vêm dos bicos")
         << QStringLiteral("     da estação, gravados em AUTOMACAO/SIMULADO/BICOS.TXT quando o caixa inicia).");
    guia << QStringLiteral("Quando o sistema pedir um login: ") + logins.join(QStringLiteral("; ")) + '.';
    const QString maquina = QString::fromLatin1(MaquinaSATDemo);
    guia << QStringLiteral("Modo SAT (CF-e no SAT simulado): inicie o servidor com")
         << QStringLiteral("  pdv ") + pasta + QStringLiteral(" /SQLSERVER /SAT:") + maquina + QStringLiteral(" /IP")
         << QStringLiteral("  e o caixa com  pdv ") + pasta + QStringLiteral(" /SAT:") + maquina +
                QStringLiteral("  (sem impressora de cupom o extrato vai para um PDF em DFE/;")
         << QStringLiteral("  estado e jornal do SAT em DATA/SAT_SIMULADO/).")
         << QStringLiteral("  No modo SAT a venda pede as promoções ao parceiro (ScannTech simulado) antes do pagamento:")
         << QStringLiteral("  o código 7890001000009 tem R$ 0,50 de desconto por unidade (regras em ScannTech/SIMULADOR/PROMOCOES.TXT,")
         << QStringLiteral("  pedidos em ScannTech/SIMULADOR/JORNAL.TXT); os descontos do CF-e emitido ficam em SCANNTECH_DESC.");
    guia << QStringLiteral("Modo NFC-e (SEFAZ simulada, DANFE na impressora de cupom; estação criada com --nfce):")
         << QStringLiteral("  pdv ") + pasta + QStringLiteral(" /SQLSERVER /NFCE:") + maquina +
                QStringLiteral(" /IP  (o servidor inicia a SEFAZ simulada)")
         << QStringLiteral("  e o caixa com  pdv ") + pasta + QStringLiteral(" /NFCE:") + maquina +
                QStringLiteral(" /BEMATECH:USB  (o DANFE sai na impressora de cupom simulada, jornal em")
         << QStringLiteral("  DATA/IMPRESSORA_NF_SIMULADA/JORNAL.TXT; sem /BEMATECH:USB ele abre em PDF; roteiro, documentos")
         << QStringLiteral("  e jornal da SEFAZ em DATA/SEFAZ_SIMULADA/: uma linha")
         << QStringLiteral("  \"nfce <número> rejeitar 539\" ou \"nfce <número> sem-resposta\" em ROTEIRO.TXT muda a resposta;")
         << QStringLiteral("  \"nfce <número> tardia\" retém o envio e o processa logo depois de responder 217 à consulta).")
         << QStringLiteral("  Com  /NFE  ao lado de /NFCE:") + maquina +
                QStringLiteral(" cada venda sai em NF-e: após o pagamento informe CFOP, natureza e destinatário,")
         << QStringLiteral("  F4 emite e o DANFE em PDF fica em DATA/NFE_EMITIDAS/.")
         << QStringLiteral("  Ctrl+N na Tela de Vendas: NF-e em substituição a cupons já emitidos (data e número de cada")
         << QStringLiteral("  cupom, destinatário, F4); o servidor PDV a emite e devolve o DANFE em PDF.")
         << QStringLiteral("  E-mail ao consumidor: informe o e-mail do consumidor no fechamento da venda; em até um minuto")
         << QStringLiteral("  o servidor PDV o envia (XML, PDF do DANFE, extrato .TXT e .PEMU) ao servidor de e-mail")
         << QStringLiteral("  simulado, que o guarda em DATA/SMTP_SIMULADO/<n>.eml (FALHA.ON ali recusa os envios).");
    guia << QStringLiteral("Link TCP com a retaguarda (retaguarda simulada): pdv-retaguarda-link 7100 ") + pasta
         << QStringLiteral("  grava as opções do link da estação apontando para ela; inicie o caixa ou o servidor depois. O")
         << QStringLiteral("  F2 (cliente novo) da Tela de Vendas cadastra pela retaguarda; um arquivo PRECO.TXT com")
         << QStringLiteral("  \"COMBUSTIVEL_ID=1\" e \"NOVO_VALOR=6,199\" em DATA/RETAGUARDA_LINK/ pede a troca de preço (resposta em")
         << QStringLiteral("  RESPOSTA_PRECO.TXT, diário em LINK.LOG; LOGIN_RECUSADO.ON ali recusa o login).");
    guia << GuiaFidelidadeDemo();
    guia << GuiaCashbackDemo(pasta);
    guia << GuiaCuponsParceirosDemo(pasta);
    guia << GuiaOrcamentosDemo(pasta);
    guia << GuiaCartoesParceirosDemo(pasta);
    guia << GuiaCozinhaDemo();
    return guia;
}
