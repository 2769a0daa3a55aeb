#include "registry/clientes/clientes.h"

#include "common/config_ini.h"
#include "common/estado.h"
#include "common/valores.h"
#include "data/records/busca.h"
#include "data/records/registros_ordenados.h"
#include "data/records/versoes_arquivos.h"
#include "registry/arquivos_cadastros.h"

#include <limits>
#include <memory>

namespace {

constexpr const char* SecaoClientesCadastrados = "Modulo de Vendas - Clientes cadastrados";

int compareChaves(const char* registro, Valor chave) {
    const int64_t k = bytesRegistro::leia<int64_t>(registro);
    return k < chave.bruto() ? -1 : k > chave.bruto() ? 1 : 0;
}

BuscaCliente resultadoLeitura(int32_t r) {
    switch (r) {
    case LeituraChave::Ausente: return BuscaCliente::Ausente;
    case LeituraChave::SemArquivo: return BuscaCliente::SemArquivo;
    case LeituraChave::ChaveDiferente: return BuscaCliente::Inconsistente;
    default: return r >= 0 ? BuscaCliente::Encontrado : BuscaCliente::ErroLeitura;
    }
}

// Walks the run of entries of a key in a 64-bit index; visite answers true to stop.
BuscaCliente percorraChave(const QString& indice, Valor chave,
                           const std::function<bool(const RegCodigoCliente&)>& visite) {
    std::unique_ptr<ArquivoRegistros> a = AbraCadastro(indice, RegCodigoCliente::Tamanho);
    if (!a) return BuscaCliente::SemArquivo;
    RegCodigoCliente e;
    const int32_t p = BusqueChaveCliente(*a, chave, e);
    if (p == -1) return BuscaCliente::Ausente;
    if (p < 0) return BuscaCliente::ErroLeitura;
    // The size is asked only when the run is walked past its first entry.
    int64_t n = -1;
    for (int64_t i = p;; ++i) {
        if (i > p) {
            if (n < 0 && (n = a->quantidade()) < 0) return BuscaCliente::ErroLeitura;
            if (i >= n) break;
            if (!a->posicione(i) || !a->leia(e.dados())) return BuscaCliente::ErroLeitura;
        }
        if (e.leia<"CHAVE">() != chave) break;
        if (visite(e)) return BuscaCliente::Encontrado;
    }
    return BuscaCliente::Ausente;
}

// The files as named, for the look-ups: another case is looked for only when that name is missing.
QString leituraClientes() { return CaminhoDados(QStringLiteral("CLIENTES.DAT")); }
QString leituraCodigosClientes() { return CaminhoDados(QStringLiteral("CLIENTES.COD")); }
QString leituraCPFClientes() { return CaminhoDados(QStringLiteral("CLIENTES.CPF")); }

bool digitoOpcao(int32_t opcoes, int digito) {
    const QString t = IntToStrZeros(8, opcoes);
    return t.size() >= digito && t.at(digito - 1) == '1';
}

}  // namespace

QString ArquivoClientes() { return ArquivoDados(QStringLiteral("CLIENTES.DAT")); }
QString ArquivoIndiceNomesClientes() { return ArquivoDados(QStringLiteral("CLIENTES.IDX")); }
QString ArquivoIndiceCodigosClientes() { return ArquivoDados(QStringLiteral("CLIENTES.COD")); }
QString ArquivoIndiceCPFClientes() { return ArquivoDados(QStringLiteral("CLIENTES.CPF")); }

QString DescricaoTipoCliente(int tipo) {
    switch (tipo) {
    case 0: return QStringLiteral("CORRENTISTA");
    case 1: return QStringLiteral("VALE-FRETE");
    case 2: return QStringLiteral("CHEQUE AUTORIZADO");
    case 3: return QStringLiteral("PGTO ANTECIPADO");
    case 4:
    case 5: return QStringLiteral("CLIENTE À VISTA");
    default: return {};
    }
}

int32_t BusqueChaveCliente(ArquivoRegistros& indice, Valor chave, RegCodigoCliente& entrada) {
    return BusqueEmBlocos(indice, [chave](const char* r) { return compareChaves(r, chave); }, entrada.dados());
}

BuscaCliente BusqueCliente_ByIndex(int32_t indice, RegCliente& cliente) {
    if (indice < 1) return BuscaCliente::Ausente;
    RegCliente lido;
    const BuscaCliente r = resultadoLeitura(LeiaPorChave(leituraClientes(), indice, lido));
    if (r == BuscaCliente::Encontrado) cliente = lido;
    return r;
}

BuscaCliente BusqueCliente_ByCodigo(Valor codigo, RegCliente& cliente) {
    BuscaCliente leitura = BuscaCliente::Ausente;
    const BuscaCliente r = percorraChave(leituraCodigosClientes(), codigo, [&](const RegCodigoCliente& e) {
        RegCliente lido;
        leitura = BusqueCliente_ByIndex(e.leia<"INDEXFIELD">(), lido);
        if (leitura == BuscaCliente::Encontrado && lido.leia<"CODIGO">() != codigo)
            leitura = BuscaCliente::Inconsistente;
        if (leitura == BuscaCliente::Encontrado) cliente = lido;
        return true;  // the first entry of the code decides
    });
    return r == BuscaCliente::Encontrado ? leitura : r;
}

BuscaCliente BusqueCliente_ByCPFCNPJ(Valor documento, RegCliente& cliente) {
    BuscaCliente problema = BuscaCliente::Ausente;
    const BuscaCliente r = percorraChave(leituraCPFClientes(), documento, [&](const RegCodigoCliente& e) {
        RegCliente lido;
        BuscaCliente leitura = BusqueCliente_ByIndex(e.leia<"INDEXFIELD">(), lido);
        if (leitura == BuscaCliente::Encontrado && DocumentoCliente(lido) != documento)
            leitura = BuscaCliente::Inconsistente;
        if (leitura != BuscaCliente::Encontrado) {
            if (leitura != BuscaCliente::Ausente) problema = leitura;
            return false;  // the next entry of the run may be readable
        }
        cliente = lido;
        return true;
    });
    return r == BuscaCliente::Ausente ? problema : r;
}

bool ReturnCliente_ByIndex(RegCliente& cliente, int32_t indice) {
    return BusqueCliente_ByIndex(indice, cliente) == BuscaCliente::Encontrado;
}

bool ReturnCliente_ByCodigo(RegCliente& cliente, Valor codigo) {
    return BusqueCliente_ByCodigo(codigo, cliente) == BuscaCliente::Encontrado;
}

int32_t ReturnIndexCliente_ByCodigo(Valor codigo) {
    int32_t indice = 0;
    percorraChave(ArquivoIndiceCodigosClientes(), codigo, [&](const RegCodigoCliente& e) {
        indice = e.leia<"INDEXFIELD">();
        return true;
    });
    return indice;
}

bool ReturnCliente_ByCPFCNPJ(RegCliente& cliente, Valor documento) {
    return BusqueCliente_ByCPFCNPJ(documento, cliente) == BuscaCliente::Encontrado;
}

void ListeCPFCNPJClientes(QStringList& lista, Valor documento) {
    lista.clear();
    percorraChave(ArquivoIndiceCPFClientes(), documento, [&](const RegCodigoCliente& e) {
        lista << QString::number(e.leia<"INDEXFIELD">());
        return false;
    });
}

bool ReturnCliente_ByCodigoPemu(RegCliente& cliente, int32_t codigoPemu) {
    bool achou = false;
    VarraArquivo<LayoutCliente>(ArquivoClientes(), [&](const RegCliente& r, int64_t) {
        if (r.leia<"CODIGOPEMU">() != codigoPemu) return false;
        cliente = r;
        achou = true;
        return true;
    });
    return achou;
}

int32_t ReturnIndexCliente_ByCodigoPemu(int32_t codigoPemu) {
    RegCliente r;
    return ReturnCliente_ByCodigoPemu(r, codigoPemu) ? r.leia<"INDEXFIELD">() : 0;
}

int32_t ReturnNextCodCliente() {
    std::unique_ptr<ArquivoRegistros> a = AbraCadastro(ArquivoClientes(), RegCliente::Tamanho);
    if (!a) return 1;
    const int64_t n = a->quantidade();
    if (n == 0) return 1;
    RegCliente r;
    if (n < 0 || !a->posicione(n - 1) || !a->leia(r.dados())) return -1;
    // A last key below 1 is no customer's: the file is not a customer file, and no index made
    // from it could be valid.
    const int32_t ultimo = r.leia<"INDEXFIELD">();
    if (ultimo < 1 || ultimo == std::numeric_limits<int32_t>::max()) return -1;
    int32_t candidato = ultimo + 1;
    while (candidato < std::numeric_limits<int32_t>::max() && BusqueRegistroPorChave(*a, candidato, r) >= 0) ++candidato;
    return candidato;
}

bool AtualizeSaldoCliente(int32_t indice, int sinal, Valor valor) {
    if (!configClientes().SaldoClientes) return true;
    TravaCadastro trava(QStringLiteral("CLIENTES"));
    if (!trava.obtida()) return false;
    const Valor parcela = sinal < 0 ? -valor : valor;
    return RegraveRegistro<LayoutCliente>(ArquivoClientes(), indice, [&](RegCliente& r) {
               r.grave<"SALDO">(r.leia<"SALDO">() + parcela);
               return true;
           }) >= 0;
}

void LimpeRegistroCliente(RegCliente& cliente) {
    cliente.limpe();
    cliente.grave<"TIPO">(TipoCliente::AVista);
}

bool ClienteOpcaoDigito2(int32_t opcoes) { return digitoOpcao(opcoes, 2); }
bool ClienteExigeNFe(int32_t opcoes) { return digitoOpcao(opcoes, 3); }

int32_t DefinaDigitoOpcaoCliente(int32_t opcoes, int digito, bool ligado) {
    QString t = IntToStrZeros(8, opcoes);
    if (digito < 1 || digito > t.size()) return opcoes;
    t[digito - 1] = ligado ? '1' : '0';
    return t.toInt();
}

bool ClienteParceiroZumpy(const RegCliente& cliente) {
    const QString nome = cliente.leia<"NOME">();
    return nome == QLatin1String("PARCERIA ZUMPY") || nome == QLatin1String("PARCEIRO ZUMPY") ||
           nome == QLatin1String("ZUMPY");
}

Valor DocumentoDeTexto(const QString& texto) {
    QString digitos;
    for (QChar c : texto)
        if (c.isDigit()) digitos += c;
    // A document has at most 14 digits; more would not be a document and would overflow.
    if (digitos.isEmpty() || digitos.size() > 15) return Valor();
    return TextoInteiroToValor(digitos);
}

Valor DocumentoCliente(const RegCliente& cliente) {
    const QString cnpj = cliente.leia<"CNPJ">();
    return DocumentoDeTexto(cnpj.trimmed().isEmpty() ? cliente.leia<"CPF">() : cnpj);
}

QStringList& ParametrosClientes() {
    static QStringList lista;
    return lista;
}

QString ReturnParametroCliente(int32_t codigoPemu) {
    const QString prefixo = QString::number(codigoPemu) + '=';
    for (const QString& linha : ParametrosClientes()) {
        const QString l = linha.trimmed();
        if (l.startsWith(prefixo, Qt::CaseInsensitive)) return l.mid(prefixo.size());
    }
    return {};
}

ConfigClientes& configClientes() {
    static ConfigClientes c;
    return c;
}

ConfigClientes LeiaConfigClientes(const QStringList& config) {
    auto texto = [&](const char* secao, const char* chave) {
        return LeiaINI(QString::fromLatin1(secao), QString::fromUtf8(chave), config);
    };
    // Any value but "N" is on; a missing key keeps the default.
    auto chave = [&](const char* secao, const char* nome, bool padrao) {
        const QString v = texto(secao, nome);
        return v.isEmpty() ? padrao : !v.startsWith('N');
    };
    ConfigClientes c;
    c.SaldoClientes = frmMain().ModoDFe() ||
                      chave("Estoque e Saldo", "Habilitar controle de estoque dos produtos e saldo dos clientes", true);
    c.CadastroSoGerencial = chave("Sistema - Configuracoes Gerais", "CadastroSoGerencial", false);
    c.ClientesSoImportados = chave(SecaoClientesCadastrados, "ClientesSoImportados", false);
    c.ExibirLimiteCredito =
        chave(SecaoClientesCadastrados, "Exibir limite de credito disponivel dos clientes correntistas", false);
    c.PlacaAlfanumerica = chave("Modulo de Vendas - Configuracoes", "Campo de placa alfa numerico no cupom fiscal", false);
    c.SomentePlacasCadastradas =
        chave(SecaoClientesCadastrados, "Utilizar apenas placas cadastradas para clientes cadastrados", false);
    c.HistoricoConsumo = chave("Sistema - Configuracoes Gerais", "Habilitar visualizacao historico de consumo do cliente", false);
    c.DigitoVerificadorCodigo = chave(SecaoClientesCadastrados,
                                      "Utilizar digito verificador para validar o codigo de identificacao do cliente", false);
    c.ExigirPlaca = TextoToInteiro(texto(SecaoClientesCadastrados, "Exigir identificacao da placa do veiculo de cliente cadastrado"));
    return c;
}

bool CarregueConfigClientes() {
    QStringList config;
    const bool lido = CarregueINI(ArquivoConfigINI(), config);
    configClientes() = LeiaConfigClientes(lido ? config : QStringList());
    return lido;
}

int TamanhoRegistroCliente() { return RegCliente::Tamanho; }

bool SalveVersaoClientes() {
    return GraveVersaoArquivo(ArquivoDados(QStringLiteral("CLIENTES.BD")), TamanhoRegistroCliente());
}

int LeiaVersaoClientes() { return LeiaVersaoArquivo(ArquivoDados(QStringLiteral("CLIENTES.BD"))); }

void RegistreVersaoClientes() {
    RegistreOperacoesEstampa(QStringLiteral("CLIENTES.BD"),
                             {.tamanhoAtual = [] { return int32_t(TamanhoRegistroCliente()); },
                              .grave = SalveVersaoClientes,
                              .leia = [] { return int32_t(LeiaVersaoClientes()); }});
}
