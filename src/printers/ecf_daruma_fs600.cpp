#include "printers/ecf_daruma_fs600.h"

#include "common/arquivo_texto.h"
#include "common/caminhos.h"
#include "common/calendario.h"
#include "common/documentos.h"
#include "common/estado.h"
#include "common/mensagens.h"
#include "common/texto.h"
#include "common/valores.h"
#include "printers/camada_ecf.h"
#include "printers/servicos_driver.h"
#include "printers/tabelas_ecf.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QHash>

using namespace driverecf;

namespace darumafs600 {

QString dinheiroFS600(Valor v) { return ValorToTexto(ArredondeValor(2, v)); }

// A date of the layer as a date; invalid when it is none.
QDate dataFS600(const QString& t) { return QDate::fromString(AjusteData(t.trimmed()), "dd/MM/yyyy"); }

bool numeroFS600(const QString& t, int64_t& n) {
    const QString s = t.trimmed();
    if (s.isEmpty() || s.size() > 18) return false;
    for (const QChar c : s)
        if (!c.isDigit()) return false;
    n = s.toLongLong();
    return true;
}

// The caller's lines once per copy; between two copies three blank lines and a cut.
QStringList copiasFS600(const QStringList& linhas, int n) {
    QStringList todas = linhas;
    for (int c = 1; c < n; ++c) todas << QStringLiteral(" ") << QStringLiteral(" ") << QStringLiteral(" ") << QStringLiteral("@CORTE") << linhas;
    return todas;
}

const char* const LinhasST1[8] = {"Número de parâmetro(s) inválido(s)", "Cupom fiscal aberto", "Método inexistente",
                                  "Primeiro dado do método não foi ESC", "Impressora em erro", "Erro no relógio da impressora",
                                  "O papel esta acabando", "O papel acabou"};
const char* const LinhasST2[8] = {"Comando/método não executado", "CNPJ/IE do Proprietário não definidos",
                                  "Este cancelamento não é permitido", "Capacidade de alíquotas esgotada",
                                  "Alíquota não definida", "Erro na memória RAM", "Memória fiscal cheia",
                                  "Tipo de parâmetro do método inválido"};

QString mensagemExtendida(int codigo) {
    static const QHash<int, const char*> tabela{
        {0, "IF em modo Manutenção. Foi ligada sem o Jumper de Operação"},
        {1, "Método disponível somente em modo Manutenção"},
        {2, "Erro durante a gravação da Memória Fiscal"},
        {3, "Memória Fiscal esgotada"},
        {4, "Erro no relógio interno da IF"},
        {5, "Falha mecânica na IF"},
        {6, "Erro durante a leitura da Memória Fiscal"},
        {7, "Metodo permitido apenas em modo fiscal (IF sem jmper)"},
        {10, "Documento sendo emitido"},
        {11, "Documento não foi aberto"},
        {12, "Não existe documento a cancelar"},
        {13, "Dígito não numérico não esperado, foi encontrado nos Parâmetros do Método"},
        {14, "Não há mais memória disponível para esta operação"},
        {15, "Item a cancelar não foi encontrado"},
        {16, "Erro de sintaxe no método"},
        {17, "\"Estouro\" de capacidade numérica (overflow)"},
        {18, "Selecionado totalizador tributado com alíquota de imposto não definida"},
        {19, "Memória Fiscal vazia"},
        {20, "Não existem campos que requerem atualização"},
        {21, "Detectado proximidade do final da bobina de papel"},
        {22, "Cupom de Redução Z já foi emitido. IF inoperante até 0:00h do próximo dia"},
        {23, "Redução Z do período anterior ainda pendente. IF inoperante"},
        {24, "Valor de desconto ou acréscimo inválido (limitado a 100%)"},
        {25, "Caráctere inválido foi encontrado nos Parâmetros do Métodos"},
        {26, "Médoto não pode ser executado"},
        {27, "Nenhum periférico conectado a interface auxiliar"},
        {28, "Foi encontrado um campo em zero"},
        {29, "Documento anterior não foi Cupom Fiscal. Não pode emitir Cupom Adicional"},
        {30, "Acumulador Não Fiscal selecionado não é válido ou não está disponível"},
        {31, "Não pode autenticar. Excedeu 4 repetições ou não é permitida nesta fase"},
        {32, "Cupom adicional inibido por configuração"},
        {35, "Relógio Interno Inoperante"},
        {36, "Versão do firmware gravada na Memória Fiscal não é a esperada"},
        {37, "Alíquota de imposto informada já está carregada na memória"},
        {38, "Forma de pagamento selecionada não é válida"},
        {39, "Erro na seqüência de fechamento do Cupom Fiscal"},
        {40, "IF em Jornada Fiscal. Alteração da configuração não é permitida"},
        {41, "Data inválida. Data fornecida é inferior à última gravada na Memória Fiscal"},
        {42, "Leitura X inicial ainda não foi emitida"},
        {43, "Não pode emitir Comprovante Vinculado"},
        {44, "Cupom de Orçamento não permitido para este estabelecimento"},
        {45, "Campo obrigatório em branco"},
        {48, "Não pode estornar"},
        {49, "Forma de pagamento indicada não encontrada"},
        {50, "Fim da bobina de papel"},
        {51, "Nenhum usuário cadastrado na MF"},
        {52, "MF não instalada ou não inicializada"},
        {56, "Documento já aberto"},
        {61, "Queda de energia durante a emissão de Cupom Fiscal"},
        {76, "Desconto em ISS não permitido neste ECF (a programação deverá ser feita por meio de intervenção técnica e caso o Estado permita)"},
        {77, "Acréscimo em IOF inibido"},
        {80, "Periférico na interface auxiliar não pode ser reconhecido"},
        {81, "Solicitado preenchimento de cheque de banco desconhecido"},
        {82, "Solicitado transmissão de mensagem nula pela interface auxiliar"},
        {83, "Extenso do cheque não cabe no espaço disponível"},
        {84, "Erro na comunicação com a interface auxiliar"},
        {85, "Erro no dígito verificador durante comunicação com a PertoCheck"},
        {86, "Falha na carga de geometria de folha de cheque"},
        {87, "Parâmetros do Método: invállido para o campo de data do cheque"},
        {90, "Sequência de validação de número de série inválida"},
        {180, "Mensagem do aplicativo não programada."},
        {181, "Não é possivel realizar Redução Z entre 00:00am e 02:00am (Meia Noite e Duas da Manhã) nesta versão de firmware da FS600 (está limitação existe nas versões 1.1 pra baixo."},
        {999, "TIME-OUT"},
    };
    const auto i = tabela.constFind(codigo);
    return i == tabela.constEnd() ? QString() : QString::fromUtf8(*i);
}

}  // namespace darumafs600

using namespace darumafs600;

QString MensagemAplicativoDaruma(int linha) {
    return CentralizeTexto(linha == 1 ? QStringLiteral("PEMUPDV AUTOMACAO COMERCIAL") : QStringLiteral("SUPORTE AO CLIENTE PEMUPDV"), 42);
}

ECF_Daruma_FS600& DriverDarumaFS600() {
    static ECF_Daruma_FS600 d;
    return d;
}

// --- Status -------------------------------------------------------------------------------------

QString ECF_Daruma_FS600::TextoStatus(int ack, int st1, int st2, std::optional<int> extendido) {
    QString t;
    if (ack != 6) t += QStringLiteral("Erro de comunicacao com o ECF\r");
    for (int bit = 7; bit >= 0; --bit)
        if (st1 & (1 << bit)) t += QString::fromUtf8(LinhasST1[bit]) + '\r';
    for (int bit = 7; bit >= 0; --bit)
        if (st2 & (1 << bit)) t += QString::fromUtf8(LinhasST2[bit]) + '\r';
    if (extendido) {
        const QString m = mensagemExtendida(*extendido);
        if (!m.isEmpty()) t += m + '\r';
    }
    return t;
}

bool ECF_Daruma_FS600::AnalisaRetorno() {
    StatusACK = StatusST1 = StatusST2 = 0;
    int resultado = 0;
    if (BibliotecaDaruma32* b = bibliotecaDaruma32()) {
        try {
            resultado = b->Daruma_FI_RetornoImpressora(StatusACK, StatusST1, StatusST2);
        } catch (...) {
            resultado = 0;
        }
    }
    if (StatusACK == 6 && StatusST1 == 0 && StatusST2 == 0) {
        if (resultado == 1) return true;
        MostreMensagem(QStringLiteral("Erro de comunicação com a impressora fiscal!"));
        return false;
    }
    ErroExtendido.clear();
    std::optional<int> extendido;
    if (const std::optional<QString> e = leiaQuieto(4, [](BibliotecaDaruma32& b, QByteArray& buf) { return b.Daruma_FI_RetornaErroExtendido(buf); })) {
        ErroExtendido = e->trimmed();
        int64_t n = 0;
        // A code that is no number is taken as none.
        if (numeroFS600(ErroExtendido, n)) extendido = int(n);
    }
    const QString texto = TextoStatus(StatusACK, StatusST1, StatusST2, extendido);
    if (!texto.isEmpty()) ::MostreErro(texto);
    return false;
}

void ECF_Daruma_FS600::MostraErro(uint16_t) { AnalisaRetorno(); }

std::optional<QString> ECF_Daruma_FS600::leiaQuieto(int n, const std::function<int(BibliotecaDaruma32&, QByteArray&)>& chamada) {
    QByteArray buffer = BufferSentinela(n);
    if (chame([&](BibliotecaDaruma32& b) { return chamada(b, buffer); }) != 1) return std::nullopt;
    return TextoSentinela(buffer).value_or(QString());
}

std::optional<QString> ECF_Daruma_FS600::informacao(const QString& indice, int n, bool mostrar) {
    const auto chamada = [&](BibliotecaDaruma32& b, QByteArray& buf) { return b.Daruma_FIMFD_RetornaInformacao(indice, buf); };
    return mostrar ? leia(n, chamada) : leiaQuieto(n, chamada);
}

// --- Port and tables ----------------------------------------------------------------------------

bool ECF_Daruma_FS600::AbrePorta(uint16_t) {
    EstadoMain& e = frmMain();
    if (e.PortaECFAberta) return true;
    if (!configurada_) {
        chame([](BibliotecaDaruma32& b) { return b.Daruma_Registry_AlteraRegistry(QStringLiteral("PORTA"), QStringLiteral("DEFAULT")); });
        chame([](BibliotecaDaruma32& b) { return b.Daruma_Registry_AlteraRegistry(QStringLiteral("STATUSFUNCAO"), QStringLiteral("1")); });
        chame([](BibliotecaDaruma32& b) { return b.Daruma_Registry_AlteraRegistry(QStringLiteral("CONTROLEPORTA"), QStringLiteral("1")); });
        chame([](BibliotecaDaruma32& b) { return b.Daruma_Registry_AplMensagem1(MensagemAplicativoDaruma(1)); });
        chame([](BibliotecaDaruma32& b) { return b.Daruma_Registry_AplMensagem2(MensagemAplicativoDaruma(2)); });
        configurada_ = true;
    }
    e.PortaECFAberta = true;
    return true;
}

uint16_t ECF_Daruma_FS600::LeAliquotas(uint16_t porta, QString& r) {
    r.clear();
    if (!AbrePorta(porta)) return 10;
    EstadoMain& e = frmMain();
    e.IndicesAliquotasECF.clear();
    e.AliquotasECF.clear();
    const std::optional<QString> t = leia(3060, [](BibliotecaDaruma32& b, QByteArray& buf) { return b.Daruma_FI_LerAliquotasComIndice(buf); });
    if (!t) return 12;
    QString resto;
    for (const QChar c : t->trimmed())
        if (c != ',' && c.unicode() >= 32 && (c.unicode() <= 247 || c == QChar(0xFE))) resto += c;
    QStringList indices, codigos;
    while (!resto.isEmpty()) {
        const QString grupo = resto.left(6);
        resto.remove(0, 6);
        const std::optional<int64_t> taxa = CampoNumero(grupo, 3, 4);
        if (grupo.size() != 6 || !taxa) return 12;
        // A free position adds to neither list, so both stay parallel.
        if (*taxa <= 0) continue;
        indices << grupo.left(2);
        codigos << (grupo.toUpper().startsWith('S') ? "S" : "T") + TextoAliquotaECF(Valor::deBruto(*taxa * 100));
    }
    e.IndicesAliquotasECF = indices;
    e.AliquotasECF = codigos;
    return 0;
}

uint16_t ECF_Daruma_FS600::LeFormasPagamento(uint16_t, QString& r) {
    r.clear();
    EstadoMain& e = frmMain();
    e.FormasPagamentoECF_Numeros.clear();
    e.FormasPagamentoECF_Nomes.clear();
    const std::optional<QString> t = leia(1027, [](BibliotecaDaruma32& b, QByteArray& buf) { return b.Daruma_FI_VerificaFormasPagamentoEx(buf); });
    if (!t) return 12;
    const QStringList entradas = t->split(',');
    QStringList numeros, nomes;
    for (qsizetype i = 0; i + 2 < entradas.size(); ++i) {
        const QString nome = entradas[i].trimmed().toUpper().left(16).trimmed();
        if (nome == QString(16, '0')) continue;
        numeros << QString::number(i + 1);
        nomes << nome;
    }
    e.FormasPagamentoECF_Numeros = numeros;
    e.FormasPagamentoECF_Nomes = nomes;
    return 0;
}

int ECF_Daruma_FS600::NomeiaTotalizadorNaoFiscal(uint16_t porta, const QString& nome, bool criar) {
    if (!AbrePorta(porta)) return 10;
    const std::optional<QString> t = leiaQuieto(300, [](BibliotecaDaruma32& b, QByteArray& buf) { return b.Daruma_FI_VerificaTotalizadoresNaoFiscaisEx(buf); });
    if (!t) return 12;
    const QString procurado = nome.trimmed().toUpper();
    const QStringList entradas = t->split(',');
    int numero = 3;
    for (const QString& entrada : entradas) {
        const QString e = entrada.trimmed().toUpper();
        if (e.isEmpty()) break;
        if (e == procurado) return numero;
        ++numero;
    }
    if (!criar) return -1;
    if (chame([&](BibliotecaDaruma32& b) { return b.Daruma_FI_NomeiaTotalizadorNaoSujeitoIcms(numero, procurado); }) == 1) return numero;
    AnalisaRetorno();
    return -1;
}

uint16_t ECF_Daruma_FS600::CarregaRelatoriosGerenciais(uint16_t porta, QString& r) {
    r.clear();
    if (!AbrePorta(porta)) return 10;
    EstadoMain& e = frmMain();
    e.RelatoriosGerenciaisECF_Indices.clear();
    e.RelatoriosGerenciaisECF_Nomes.clear();
    QByteArray buffer = BufferResposta(301);
    try {
        BibliotecaDaruma32* b = bibliotecaDaruma32();
        UltimoResultadoDLL = b ? b->Daruma_FIMFD_RetornaInformacao(QStringLiteral("128"), buffer) : 0;
    } catch (...) {
        return 20;
    }
    if (UltimoResultadoDLL != 1) {
        if (UltimoResultadoDLL == 0) PortaPerdida();
        AnalisaRetorno();
        return 0;
    }
    QString resto = TextoBuffer(buffer).left(300);
    int ordem = 0;
    while (!resto.isEmpty()) {
        const QString nome = UpperCaseSemAcentos(resto.left(15).trimmed());
        resto.remove(0, 15);
        if (nome.isEmpty()) continue;
        e.RelatoriosGerenciaisECF_Indices << IntToStrZeros(3, ++ordem);
        e.RelatoriosGerenciaisECF_Nomes << nome;
    }
    return 0;
}

uint16_t ECF_Daruma_FS600::NomeiaRelatorioGerencial(uint16_t, int, const QString& nome, int& indiceUsado) {
    indiceUsado = 1;
    return teste([&](BibliotecaDaruma32& b) { return b.Daruma_FIMFD_ProgramaRelatoriosGerenciais(nome); });
}

// --- Coupon -------------------------------------------------------------------------------------

uint16_t ECF_Daruma_FS600::AbreCupom(uint16_t porta, const QString& documento, const QString& nome,
                                     const QString& endereco, QString& r) {
    r.clear();
    if (!AbrePorta(porta)) return 10;
    if (!IdentificaConsumidorNoCabecalho)
        return teste([&](BibliotecaDaruma32& b) { return b.Daruma_FI_AbreCupom(documento); });
    if (const uint16_t resultado = teste([](BibliotecaDaruma32& b) { return b.Daruma_FI_AbreCupom(QString()); }); resultado != 0)
        return resultado;
    return teste([&](BibliotecaDaruma32& b) { return b.Daruma_FI_IdentificaConsumidor(nome, endereco, documento); });
}

uint16_t ECF_Daruma_FS600::vendaFS600(uint16_t porta, const QString& codigo, const QString& descricao,
                                      const QString& aliquota, const QString& quantidade, const QString& preco,
                                      const QString& unidade, const QString& desconto, const QString& acrescimo,
                                      bool departamento, QString& r) {
    r.clear();
    if (!AbrePorta(porta)) return 10;
    QString codigo14 = codigo.trimmed();
    if (codigo14.size() < 14) {
        int64_t n = 0;
        codigo14 = IntToStrZeros(14, numeroFS600(codigo14, n) ? n : 0);
    }
    if (!CodigoProdutoNumerico(codigo14)) return 1;
    const std::optional<Valor> q = ValorDoTexto(quantidade);
    if (!q || ArredondeValor(3, *q).bruto() <= 0) return 3;
    const std::optional<Valor> p = ValorDoTexto(preco);
    if (!p || ArredondeValor(3, *p).bruto() <= 0) return 4;
    const std::optional<Valor> d = ValorDoTexto(desconto.trimmed().isEmpty() ? QStringLiteral("0") : desconto);
    const std::optional<Valor> a = ValorDoTexto(acrescimo.trimmed().isEmpty() ? QStringLiteral("0") : acrescimo);
    if (!d || !a || d->bruto() < 0 || a->bruto() < 0) return 12;
    QString campoDesconto = d->bruto() > 0 ? dinheiroFS600(*d) : QStringLiteral("0,00");
    if (a->bruto() > 0) campoDesconto += '-' + dinheiroFS600(*a);
    if (departamento && ArredondeValor(3, *q).vezes(ArredondeValor(3, *p)) < Valor::deBruto(100)) {
        MostreMensagem(QStringLiteral("DARUMA: Valor de venda inválido ( <= R$ 0,00)!"));
        return 4;
    }
    QString codigoAliquota = aliquota;
    if (const std::optional<Valor> taxa = ValorDoTexto(aliquota); taxa && taxa->bruto() > 0 && aliquota.size() < 5)
        codigoAliquota = aliquota.rightJustified(5, '0');
    // The unit is programmed for the next item; the sale goes on without it.
    if (chame([&](BibliotecaDaruma32& b) { return b.Daruma_FI_UsaUnidadeMedida(unidade.left(2).leftJustified(2)); }) != 1)
        AnalisaRetorno();
    const uint16_t resultado = teste([&](BibliotecaDaruma32& b) {
        return b.Daruma_FI_VendeItem(codigo14, descricao.left(29), codigoAliquota, QStringLiteral("F"),
                                     ValorToTexto3Dec(ArredondeValor(3, *q)), 3, ValorToTexto3Dec(ArredondeValor(3, *p)),
                                     QStringLiteral("$"), campoDesconto);
    });
    if (resultado == 0) AliquotaUltimoItem = codigoAliquota;
    return resultado;
}

uint16_t ECF_Daruma_FS600::VendeItem(uint16_t porta, const QString& codigo, const QString& descricao,
                                     const QString& aliquota, const QString& quantidade, const QString& preco,
                                     const QString& unidade, const QString& desconto, const QString& acrescimo, uint16_t,
                                     QString& r) {
    return vendaFS600(porta, codigo, descricao, aliquota, quantidade, preco, unidade, desconto, acrescimo, false, r);
}

uint16_t ECF_Daruma_FS600::VendeItemDepartamento(uint16_t porta, const QString& codigo, const QString& descricao,
                                                 const QString& aliquota, const QString& quantidade, bool,
                                                 const QString& preco, const QString& unidade, const QString& desconto,
                                                 bool, const QString& acrescimo, const QString&, uint16_t, QString& r) {
    return vendaFS600(porta, codigo, descricao, aliquota, quantidade, preco, unidade, desconto, acrescimo, true, r);
}

uint16_t ECF_Daruma_FS600::DocumentoAberto(uint16_t porta, bool& aberto) {
    aberto = true;
    if (!AbrePorta(porta)) return 10;
    // Each state one digit, 0 or 1: anything else is no state.
    const auto estado = [](const std::optional<QString>& t) {
        return t && (*t == QLatin1String("0") || *t == QLatin1String("1")) ? t : std::nullopt;
    };
    const std::optional<QString> cupom =
        estado(leiaQuieto(3060, [](BibliotecaDaruma32& b, QByteArray& buf) { return b.Daruma_FI_StatusCupomFiscal(buf); }));
    if (cupom == QLatin1String("1")) return 0;
    const std::optional<QString> vinculado = estado(
        leiaQuieto(3060, [](BibliotecaDaruma32& b, QByteArray& buf) { return b.Daruma_FI_StatusComprovanteNaoFiscalVinculado(buf); }));
    if (vinculado == QLatin1String("1")) return 0;
    // Nothing open only when the printer said so; a state not read is no answer.
    if (!cupom || !vinculado) return 12;
    aberto = false;
    return 0;
}

// --- Day and readings ---------------------------------------------------------------------------

uint16_t ECF_Daruma_FS600::ReducaoZ(uint16_t porta, QString& r) {
    r.clear();
    if (!AbrePorta(porta)) return 10;
    return teste([](BibliotecaDaruma32& b) { return b.Daruma_FI_ReducaoZ(QString(), QString()); });
}

uint16_t ECF_Daruma_FS600::DadosUltimaReducao(uint16_t porta, DadosUltimaReducaoECF& d) {
    d = {};
    if (!AbrePorta(porta)) return 10;
    const std::optional<QString> t = leia(631, [](BibliotecaDaruma32& b, QByteArray& buf) { return b.Daruma_FI_DadosUltimaReducao(buf); });
    if (!t) return 12;
    const std::optional<QString> cro = leia(4, [](BibliotecaDaruma32& b, QByteArray& buf) { return b.Daruma_FI_RetornaCRO(buf); });
    if (!cro) return 12;
    const QStringList f = t->split(',');
    int64_t n[16] = {};
    // Sixteen fields, those that are numbers numbers: another answer left in the buffer is none.
    if (f.size() != 16 || !NumeroExato(cro, 4)) return 12;
    for (int i : {0, 1, 2, 3, 6, 7, 10, 11, 12, 14, 15})
        // A field that is no number makes the whole answer unread.
        if (!numeroFS600(f[i], n[i])) return 12;
    const std::optional<QString> data = CampoData(f[13].trimmed(), 1, 6);
    if (!data) return 12;
    bool lidos = true;
    const auto centavos = [&](int i) {
        const std::optional<Valor> v = ValorDeCentavos(n[i]);
        lidos = lidos && v;
        return v.value_or(Valor());
    };
    d.Modo = n[0] == 1;
    d.GrandeTotal = centavos(1);
    d.Cancelamentos = centavos(2);
    d.Descontos = centavos(3);
    d.Tributos = f[4];
    d.TotalizadoresParciais = f[5];
    d.Sangria = centavos(6);
    d.Suprimento = centavos(7);
    d.NaoFiscais = f[8];
    d.ContadoresNaoFiscais = f[9];
    d.COO = int32_t(n[10]);
    d.GNF = int32_t(n[11]);
    d.NumeroAliquotas = int32_t(n[12]);
    d.DataMovimento = *data;
    d.Acrescimo = centavos(14);
    d.AcrescimoFinanceiro = centavos(15);
    if (int64_t c = 0; numeroFS600(*cro, c) && c > 0) d.ContadorMFD = int32_t(c);
    if (!lidos) {
        d = {};
        return 12;
    }
    return 0;
}

uint16_t ECF_Daruma_FS600::DataMovimento(uint16_t, QString& r) {
    r.clear();
    const std::optional<QString> t = leiaQuieto(6, [](BibliotecaDaruma32& b, QByteArray& buf) { return b.Daruma_FI_DataMovimento(buf); });
    if (!t || t->trimmed() == "010100") return 12;
    const std::optional<QString> data = CampoData(t->trimmed(), 1, 6);
    if (!data) return 12;
    r = *data;
    return 0;
}

uint16_t ECF_Daruma_FS600::LeVariavel(uint16_t porta, const QString& variavel, QString& r) {
    if (variavel.trimmed() != "00") return ECF_Daruma_FS345::LeVariavel(porta, variavel, r);
    r.clear();
    if (!AbrePorta(porta)) return 10;
    const std::optional<QString> t = informacao(QStringLiteral("78"), 21, true);
    if (!t) return 12;
    r = t->left(20).trimmed();
    return 0;
}

uint16_t ECF_Daruma_FS600::NumeroReducoes(uint16_t, int32_t& n) {
    n = -1;
    const std::optional<QString> t = leiaQuieto(4, [](BibliotecaDaruma32& b, QByteArray& buf) { return b.Daruma_FI_RetornaCRZ(buf); });
    const std::optional<int64_t> c = NumeroExato(t, 4);
    if (!c || *c < 1) return 12;
    n = int32_t(*c);
    return 0;
}

uint16_t ECF_Daruma_FS600::GrandeTotal(Valor& total) {
    total = {};
    const std::optional<QString> t = leia(18, [](BibliotecaDaruma32& b, QByteArray& buf) { return b.Daruma_FI_GrandeTotal(buf); });
    const std::optional<Valor> v = NumeroExato(t, 18) ? CampoCentavos(*t, 6, 13) : std::nullopt;
    if (!v) return 12;
    total = *v;
    return 0;
}

uint16_t ECF_Daruma_FS600::LeituraMemoriaFiscalData(uint16_t porta, const QString& inicial, const QString& final_,
                                                    QChar tipo, QString& r) {
    r.clear();
    if (!AbrePorta(porta)) return 10;
    const QDate de = dataFS600(inicial), ate = dataFS600(final_);
    if (!de.isValid() || !ate.isValid()) return 12;
    chame([&](BibliotecaDaruma32& b) { return b.Daruma_Registry_MFD_LeituraMFCompleta(tipo.toLower() == 'c' ? "1" : "0"); });
    return teste([&](BibliotecaDaruma32& b) {
        return b.Daruma_FI_LeituraMemoriaFiscalData(de.toString("dd/MM/yyyy"), ate.toString("dd/MM/yyyy"));
    });
}

uint16_t ECF_Daruma_FS600::LeituraMemoriaFiscalReducao(uint16_t porta, const QString& inicial, const QString& final_,
                                                       QChar tipo, QString& r) {
    r.clear();
    if (!AbrePorta(porta)) return 10;
    int64_t de = 0, ate = 0;
    // Four digits each: a longer number would read another range.
    if (!numeroFS600(inicial, de) || !numeroFS600(final_, ate) || de > 9999 || ate > 9999) return 12;
    chame([&](BibliotecaDaruma32& b) { return b.Daruma_Registry_MFD_LeituraMFCompleta(tipo.toLower() == 'c' ? "1" : "0"); });
    return teste([&](BibliotecaDaruma32& b) { return b.Daruma_FI_LeituraMemoriaFiscalReducao(IntToStrZeros(4, de), IntToStrZeros(4, ate)); });
}

QString ECF_Daruma_FS600::pastaRegistro(const QString& secao) {
    QByteArray buffer = BufferResposta(TamanhoPastaBiblioteca);
    chame([&](BibliotecaDaruma32& b) { return b.Daruma_Registry_RetornaValor(secao, QStringLiteral("Path"), buffer); });
    const QString pasta = TextoBuffer(buffer).trimmed();
    return !pasta.isEmpty() && QDir(pasta).exists() ? pasta : QString();
}

uint16_t ECF_Daruma_FS600::arquivoRetorno(const std::function<int(BibliotecaDaruma32&)>& chamada, const QString& nome) {
    chame([](BibliotecaDaruma32& b) { return b.Daruma_Registry_Path(frmMain().PastaTemp); });
    const QString pasta = pastaRegistro(QStringLiteral("ECF"));
    // An earlier reading's file is never signed and offered as this one's.
    if (!pasta.isEmpty() && !ApagueRetornoAnterior(caminho(pasta, "RETORNO.TXT"))) return 12;
    if (teste(chamada) != 0) return 12;
    if (pasta.isEmpty()) return 12;
    return EntregueArquivoFiscal(caminho(pasta, "RETORNO.TXT"), nome);
}

uint16_t ECF_Daruma_FS600::LeituraMemoriaFiscalSerialData(uint16_t porta, const QString& inicial, const QString& final_,
                                                          QChar tipo, QString& r, QStringList&) {
    r.clear();
    if (!AbrePorta(porta)) return 10;
    const QDate de = dataFS600(inicial), ate = dataFS600(final_);
    if (!de.isValid() || !ate.isValid()) return 12;
    chame([&](BibliotecaDaruma32& b) { return b.Daruma_Registry_MFD_LeituraMFCompleta(tipo.toLower() == 'c' ? "1" : "0"); });
    return arquivoRetorno([&](BibliotecaDaruma32& b) {
        return b.Daruma_FI_LeituraMemoriaFiscalSerialData(de.toString("dd/MM/yyyy"), ate.toString("dd/MM/yyyy"));
    }, QStringLiteral("LEITURAMFISCAL_DATA"));
}

uint16_t ECF_Daruma_FS600::LeituraMemoriaFiscalSerialReducao(uint16_t porta, const QString& inicial,
                                                             const QString& final_, QChar tipo, QString& r,
                                                             QStringList& linhas) {
    r.clear();
    linhas.clear();
    if (!AbrePorta(porta)) return 10;
    int64_t de = 0, ate = 0;
    if (!numeroFS600(inicial, de) || !numeroFS600(final_, ate) || de > 9999 || ate > 9999) return 12;
    chame([&](BibliotecaDaruma32& b) { return b.Daruma_Registry_MFD_LeituraMFCompleta(tipo.toLower() == 'c' ? "1" : "0"); });
    const uint16_t resultado = arquivoRetorno([&](BibliotecaDaruma32& b) {
        return b.Daruma_FI_LeituraMemoriaFiscalSerialReducao(IntToStrZeros(4, de), IntToStrZeros(4, ate));
    }, QStringLiteral("LEITURAMFISCAL_REDUCAO"));
    if (resultado == 0) CarregueArquivoTexto(caminho(pastaRegistro(QStringLiteral("ECF")), "RETORNO.TXT"), linhas);
    return resultado;
}

uint16_t ECF_Daruma_FS600::EspelhoMFD(uint16_t porta, const QString& inicial, const QString& final_, uint16_t tipo,
                                      QString& r) {
    r.clear();
    if (!AbrePorta(porta)) return 10;
    QString de, ate, modo;
    if (tipo == 1) {
        const QDate d1 = dataFS600(inicial), d2 = dataFS600(final_);
        if (!d1.isValid() || !d2.isValid()) return 12;
        de = d1.toString("dd/MM/yy");
        ate = d2.toString("dd/MM/yy");
        modo = QStringLiteral("DATAM");
    } else {
        int64_t c1 = 0, c2 = 0;
        // Six digits each: a longer number would read another range.
        if (!numeroFS600(inicial, c1) || !numeroFS600(final_, c2) || c1 > 999999 || c2 > 999999) return 12;
        de = IntToStrZeros(6, c1);
        ate = IntToStrZeros(6, c2);
        modo = QStringLiteral("COO");
    }
    return arquivoRetorno([&](BibliotecaDaruma32& b) { return b.Daruma_FIMFD_DownloadDaMFD(de, ate, modo); },
                          QStringLiteral("EspelhoMFD"));
}

uint16_t ECF_Daruma_FS600::ArquivoMFAto1704(uint16_t porta, const QString& inicial, const QString& final_, QString& r) {
    r.clear();
    if (!AbrePorta(porta)) return 10;
    const QString temp = frmMain().PastaTemp;
    chame([&](BibliotecaDaruma32& b) { return b.Daruma_Registry_Path(temp); });
    chame([&](BibliotecaDaruma32& b) { return b.Daruma_Registry_AlterarRegistry(QStringLiteral("AtoCotepe"), QStringLiteral("Path"), temp); });
    const QString pasta = pastaRegistro(QStringLiteral("AtoCotepe"));
    const QDate de = dataFS600(inicial), ate = dataFS600(final_);
    if (!de.isValid() || !ate.isValid()) return 12;
    const int resultado = chame([&](BibliotecaDaruma32& b) {
        return b.Daruma_FIMFD_GerarMFPAF_Data(de.toString("ddMMyyyy"), ate.toString("ddMMyyyy"));
    });
    if (resultado == 1) {
        if (pasta.isEmpty()) return 12;
        return EntregueArquivoFiscal(caminho(pasta, "MF.TXT"), QStringLiteral("Arquivo Eletrônico da MF AC1704"));
    }
    switch (resultado) {
    case 0: ::MostreErro(QStringLiteral("Erro de comunicação, não foi possível enviar o método.")); break;
    case -110: ::MostreErro(QStringLiteral("Período sem movimento.")); break;
    case -109: ::MostreErro(QStringLiteral("Data final é maior que a data do movimento da última Redução Z emitida.")); break;
    case -108: ::MostreErro(QStringLiteral("Data inicial e data final é menor que o 1º documento emitido.")); break;
    case -100: ::MostreErro(QStringLiteral("Arquivo .MFD Corrompido.")); break;
    case -2: ::MostreErro(QStringLiteral("Parâmetro Inválido. Ex.: Data Inicial maior que Data Final.")); break;
    default: AnalisaRetorno(); break;
    }
    return 12;
}

// --- Reports, vouchers and non-fiscal documents -------------------------------------------------

uint16_t ECF_Daruma_FS600::RelatorioGerencial(uint16_t porta, const QString& texto, QString& r) {
    r.clear();
    if (!AbrePorta(porta)) return 10;
    const uint16_t aberto = teste([](BibliotecaDaruma32& b) { return b.Daruma_FI_AbreRelatorioGerencial(); });
    const uint16_t impresso = teste([&](BibliotecaDaruma32& b) { return b.Daruma_FI_RelatorioGerencial(texto); });
    return aberto == 0 && impresso == 0 ? 0 : 12;
}

uint16_t ECF_Daruma_FS600::blocos(const QStringList& todas, bool vinculado, bool guilhotina) {
    QString ignorado;
    qsizetype i = 0;
    while (i < todas.size()) {
        QString bloco;
        bool corte = false;
        // A report's block ends past 540 characters, a voucher's at 540: twelve lines either way.
        while (i < todas.size() && (vinculado ? bloco.size() < 540 : bloco.size() <= 540)) {
            const QString linha = todas[i++];
            if (linha.startsWith("@CORTE")) {
                corte = true;
                break;
            }
            bloco += linha.leftJustified(48, ' ', true);
        }
        if (!bloco.isEmpty()) {
            if (vinculado) {
                if (const uint16_t resultado = UsaComprovanteNaoFiscalVinculado(0, bloco, ignorado); resultado != 0) {
                    MostreMensagem(QStringLiteral("DARUMA: Erro ao imprimir linhas do comprovante!"));
                    return resultado;
                }
            } else if (teste([&](BibliotecaDaruma32& b) { return b.Daruma_FI_RelatorioGerencial(bloco); }) != 0) {
                return 12;
            }
        }
        if (corte) {
            chame([](BibliotecaDaruma32& b) { return b.Daruma_FI_SaltarLinhas(6); });
            if (guilhotina) chame([](BibliotecaDaruma32& b) { return b.Daruma_FIMFD_AcionarGuilhotina(); });
            else camada::Pausa(2000);
        }
        if (vinculado && !aguardeImpressoraLivre(5, 200)) {
            MostreMensagem(QStringLiteral("DARUMA: Impressora OCUPADA! Erro ao imprimir linhas do comprovante!"));
            return 12;
        }
        QCoreApplication::processEvents();
    }
    return 0;
}

bool ECF_Daruma_FS600::aguardeImpressoraLivre(int tentativas, int pausa) {
    for (int t = 0; t < tentativas; ++t) {
        if (t > 0) camada::Pausa(pausa);
        const std::optional<QString> s = leiaQuieto(50, [](BibliotecaDaruma32& b, QByteArray& buf) { return b.Daruma_FI_PalavraStatusBinario(buf); });
        if (s && s->size() >= 16 && s->at(15) == '0') return true;
    }
    return false;
}

uint16_t ECF_Daruma_FS600::ImprimaRelatorioGerencial(uint16_t porta, const QStringList& linhas, int n, QString& r) {
    r.clear();
    if (!AbrePorta(porta)) return 10;
    QCoreApplication::processEvents();
    const QStringList todas = copiasFS600(linhas, qMax(n, 1));
    chame([](BibliotecaDaruma32& b) { return b.Daruma_FI_FechaRelatorioGerencial(); });
    if (teste([](BibliotecaDaruma32& b) { return b.Daruma_FI_AbreRelatorioGerencial(); }) != 0) return 12;
    if (const uint16_t resultado = blocos(todas, false, frmMain().ImpressoraComGuilhotina); resultado != 0) return resultado;
    return teste([](BibliotecaDaruma32& b) { return b.Daruma_FI_FechaRelatorioGerencial(); });
}

uint16_t ECF_Daruma_FS600::UsaComprovanteNaoFiscalVinculado(uint16_t porta, const QString& texto, QString& r) {
    r.clear();
    if (!AbrePorta(porta)) return 10;
    return teste([&](BibliotecaDaruma32& b) { return b.Daruma_FI_UsaComprovanteNaoFiscalVinculado(texto); });
}

uint16_t ECF_Daruma_FS600::FechaComprovanteNaoFiscalVinculado(uint16_t porta, QString& r) {
    r.clear();
    if (!AbrePorta(porta)) return 10;
    // Five tries a second apart: a bounded wait for a printer still printing the voucher.
    for (int tentativa = 1; tentativa <= 5; ++tentativa) {
        if (chame([](BibliotecaDaruma32& b) { return b.Daruma_FI_FechaComprovanteNaoFiscalVinculado(); }) == 1) return 0;
        if (tentativa < 5) camada::Pausa(1000);
    }
    AnalisaRetorno();
    return 12;
}

uint16_t ECF_Daruma_FS600::ImprimaComprovanteNaoFiscal(uint16_t porta, int coo, const QString&, const QStringList& linhas,
                                                       int n, QString& r) {
    r.clear();
    if (!AbrePorta(porta)) return 10;
    QCoreApplication::processEvents();
    if (linhas.size() > 300) return ImprimaRelatorioGerencial(porta, linhas, n, r);
    const QStringList todas = copiasFS600(linhas, qMax(n, 1));
    QString ignorado;
    if (AbreComprovanteNaoFiscalVinculado(porta, QString(), coo, ignorado) != 0) {
        MostreMensagem(QStringLiteral("DARUMA: Erro ao abrir comprovante!"));
        return 12;
    }
    if (const uint16_t resultado = blocos(todas, true, frmMain().ImpressoraComGuilhotina); resultado != 0) return resultado;
    return FechaComprovanteNaoFiscalVinculado(porta, r);
}

uint16_t ECF_Daruma_FS600::RecebimentoNaoFiscal(uint16_t, int indice, const QString& forma, const QString& valor, QString& r) {
    r.clear();
    const std::optional<Valor> v = ValorDoTexto(valor);
    // Two digits: a totalizer past 99 would be another one.
    if (!v || v->bruto() <= 0 || indice < 0 || indice > 99) return 12;
    return teste([&](BibliotecaDaruma32& b) {
        return b.Daruma_FI_RecebimentoNaoFiscal(IntToStrZeros(2, indice), dinheiroFS600(*v), forma);
    });
}

void ECF_Daruma_FS600::AcionaGaveta(uint16_t porta) {
    if (!AbrePorta(porta)) return;
    chame([](BibliotecaDaruma32& b) { return b.Daruma_FI_AcionaGaveta(); });
}

// --- Identity and counters ----------------------------------------------------------------------

uint16_t ECF_Daruma_FS600::MarcaModeloTipo(QString& marca, QString& modelo, QString& tipo) {
    marca.clear();
    modelo.clear();
    tipo.clear();
    const auto t = informacao(QStringLiteral("79"), 7, false);
    if (!t) return 12;
    const auto m = informacao(QStringLiteral("80"), 20, false);
    if (!m) return 12;
    const auto o = informacao(QStringLiteral("81"), 20, false);
    if (!o) return 12;
    marca = m->trimmed();
    modelo = o->trimmed();
    tipo = t->trimmed();
    return 0;
}

Valor ECF_Daruma_FS600::CNPJ() {
    const auto t = informacao(QStringLiteral("90"), 20, true);
    if (!t) return {};
    const QString digitos = ReturnSoDigitos(*t);
    return CPFCNPJValido(digitos) ? Valor::deInteiro(digitos.toLongLong()) : Valor();
}

uint16_t ECF_Daruma_FS600::DadosSoftwareBasico(QString& usuario, QString& substituicoes, QString& softwareBasico,
                                               QChar& memoriaAdicional) {
    usuario.clear();
    substituicoes.clear();
    softwareBasico.clear();
    memoriaAdicional = ' ';
    const auto serie = informacao(QStringLiteral("78"), 21, false);
    if (!serie) return 12;
    const auto gravacao = informacao(QStringLiteral("85"), 14, false);
    if (!gravacao) return 12;
    const auto subs = informacao(QStringLiteral("94"), 2, false);
    if (!subs) return 12;
    QString g = gravacao->trimmed();
    if (g.size() == 14) g = g.left(2) + '/' + g.mid(2, 2) + '/' + g.mid(4, 4) + ' ' + g.mid(8, 2) + ':' + g.mid(10, 2) + ':' + g.mid(12, 2);
    usuario = softwareBasico = g.trimmed();
    substituicoes = subs->trimmed();
    if (!serie->isEmpty()) memoriaAdicional = serie->at(serie->size() - 1);
    return 0;
}

uint16_t ECF_Daruma_FS600::VersaoFirmware(QString& r) {
    r.clear();
    const auto t = informacao(QStringLiteral("83"), 6, false);
    if (!t) return 12;
    r = t->trimmed();
    return 0;
}

uint16_t ECF_Daruma_FS600::contador(uint16_t porta, const QString& indice, int n, QString& r) {
    r.clear();
    if (!AbrePorta(porta)) return 10;
    const auto t = informacao(indice, n, true);
    // A counter that does not fill its width with digits was cut on its way.
    if (!t || !CampoNumero(*t, 1, n)) return 12;
    r = t->trimmed();
    return 0;
}

uint16_t ECF_Daruma_FS600::ContadorCupomFiscal(uint16_t porta, QString& r) { return contador(porta, "30", 6, r); }
uint16_t ECF_Daruma_FS600::ContadorComprovantesCredito(uint16_t porta, QString& r) { return contador(porta, "45", 4, r); }
uint16_t ECF_Daruma_FS600::ContadorRelatoriosGerenciais(uint16_t porta, QString& r) { return contador(porta, "33", 6, r); }
uint16_t ECF_Daruma_FS600::ContadorReducoesZ(uint16_t porta, QString& r) { return contador(porta, "24", 4, r); }

uint16_t ECF_Daruma_FS600::ContadorOperacoesNaoFiscais(uint16_t porta, QString& r) {
    r.clear();
    if (!AbrePorta(porta)) return 10;
    const auto t = leia(6, [](BibliotecaDaruma32& b, QByteArray& buf) { return b.Daruma_FI_RetornaGNF(buf); });
    if (!t || !CampoNumero(*t, 1, 6)) return 12;
    r = t->trimmed();
    return 0;
}
