#include "data/records/conversores.h"
#include "common/texto.h"

#include "common/arquivo_texto.h"
#include "common/arquivos.h"
#include "common/caminhos.h"
#include "common/estado.h"
#include "common/mensagens.h"
#include "common/valores.h"
#include "data/records/arquivo_registros.h"
#include "data/records/campos.h"
#include "data/records/estampas.h"

#include <QFileInfo>

#include <algorithm>
#include <cstring>

namespace {

// The pieces the steps are made of, on raw record bytes.

// Old bytes [de, ate] to the new record at para.
void copie(const char* antigo, int de, int ate, char* novo, int para) {
    std::memcpy(novo + para, antigo + de, size_t(ate - de + 1));
}
void int32Em(char* novo, int onde, int32_t valor) { bytesRegistro::grave<int32_t>(novo + onde, valor); }
// A 16-bit whole number as money (value × 10000).
void moedaDe16(const char* antigo, int de, char* novo, int para) {
    bytesRegistro::grave<int64_t>(novo + para, int64_t(bytesRegistro::leia<int16_t>(antigo + de)) * 10000);
}
// A length-byte string into one of another capacity: length and characters, cut to fit.
void textoPara(const char* antigo, int de, int capacidadeAntiga, char* novo, int para,
               int capacidadeNova) {
    const int n = std::min({int(uint8_t(antigo[de])), capacidadeAntiga, capacidadeNova});
    novo[para] = char(n);
    std::memcpy(novo + para + 1, antigo + de + 1, size_t(n));
}

PassoConversao passo(int32_t de, int antigo, int novo, std::function<void(const char*, char*)> monte,
                     bool confereIntegridade = false) {
    return PassoConversao{de, antigo, novo, std::move(monte), confereIntegridade};
}

// Products of type 1 (scale labels) get the number made of characters 5 to 7 of the barcode
// written with 14 digits.
int32_t departamentoDaEtiqueta(const char* antigo) {
    if (bytesRegistro::leia<int16_t>(antigo + 20) != 1) return 0;
    const Valor codigo = Valor::deBruto(bytesRegistro::leia<int64_t>(antigo + 12));
    return TextoToInteiro(ValorToTextoLargura(14, codigo).mid(4, 3));
}

// The payment form's name (string[20] at 16) into its longer field (string[30] at 37).
void nomeDaForma(const char* a, char* n) { textoPara(a, 16, 20, n, 37, 30); }
// The later payment-form steps: the bytes up to the name, the long name, and the old bytes from
// 68 to ate in place.
void formaComNomeLongo(const char* a, char* n, int ate) {
    copie(a, 0, 36, n, 0);
    nomeDaForma(a, n);
    copie(a, 68, ate, n, 68);
}

std::vector<ArquivoConvertivel> monteArquivos() {
    using P = PastaArquivo;
    auto arquivo = [](const char* estampa, const char* nome, const char* area, P pasta, int32_t atual,
                      std::vector<PassoConversao> passos) {
        return ArquivoConvertivel{QString::fromLatin1(estampa), QString::fromLatin1(nome),
                                  QString::fromUtf8(area), pasta, atual, std::move(passos)};
    };
    return {
        arquivo("CUPOM_PRODUTOS.BD", "CUPOM_PRODUTOS", "CUPOM_PRODUTOS", P::PDV, 308,
                {passo(0, 192, 208, [](const char* a, char* n) { copie(a, 0, 191, n, 0); }),
                 passo(208, 208, 216,
                       [](const char* a, char* n) {
                           copie(a, 0, 43, n, 0);  // the rate's old field at 44 stays zero
                           moedaDe16(a, 44, n, 48);
                           copie(a, 46, 47, n, 56);
                           copie(a, 48, 49, n, 58);
                           copie(a, 50, 95, n, 60);    // string[45]
                           copie(a, 96, 156, n, 106);  // string[60]
                           copie(a, 160, 207, n, 168);
                       }),
                 passo(216, 216, 308, [](const char* a, char* n) {
                     copie(a, 0, 199, n, 0);
                     copie(a, 200, 215, n, 208);
                 })}),
        arquivo("CUPOM.BD", "CUPOM", "CUPOM", P::PDV, 344,
                {passo(280, 280, 344, [](const char* a, char* n) {
                    copie(a, 0, 279, n, 0);
                    int32Em(n, 280, -1);  // SYNC
                })}),
        arquivo("GRUPOS_PRECOS.BD", "GRUPOS_PRECOS", "GRUPOS_PRECOS", P::Dados, 44,
                {passo(0, 36, 40, [](const char* a, char* n) { copie(a, 0, 35, n, 0); }),
                 passo(40, 40, 44, [](const char* a, char* n) { copie(a, 0, 39, n, 0); })}),
        arquivo("CAIXAS_TOTAL.BD", "CAIXAS", "CaixasTotal", P::PDV, 600,
                {passo(0, 340, 344, [](const char* a, char* n) { copie(a, 0, 339, n, 0); })}),
        arquivo("AFERICAO.BD", "AFERICAO", "AFERIÇÃO", P::PDV, 332,
                {passo(0, 24, 56, [](const char* a, char* n) { copie(a, 0, 23, n, 0); }),
                 passo(56, 56, 72, [](const char* a, char* n) { copie(a, 0, 55, n, 0); }),
                 passo(72, 72, 280, [](const char* a, char* n) { copie(a, 0, 71, n, 0); }),
                 passo(280, 280, 332, [](const char* a, char* n) {
                     copie(a, 0, 279, n, 0);
                     copie(a, 64, 67, n, 284);
                 })}),
        arquivo("DESPESAS_PDV.BD", "DESPESAS_PDV", "DESPESAS_PDV", P::PDV, 88,
                {passo(0, 84, 88, [](const char* a, char* n) {
                    copie(a, 0, 83, n, 0);
                    int32Em(n, 84, -1);
                })}),
        arquivo("CLIENTES.BD", "CLIENTES", "clientes", P::Dados, 484,
                {passo(0, 360, 364, [](const char* a, char* n) { copie(a, 0, 359, n, 0); }),
                 passo(364, 364, 372, [](const char* a, char* n) { copie(a, 0, 363, n, 0); }),
                 passo(372, 372, 416,
                       [](const char* a, char* n) {
                           copie(a, 0, 371, n, 0);
                           textoPara(a, 20, 45, n, 372, 40);  // the name, in a field of 40
                       }),
                 passo(416, 416, 424, [](const char* a, char* n) { copie(a, 0, 412, n, 0); }),
                 passo(424, 424, 428, [](const char* a, char* n) { copie(a, 0, 423, n, 0); }),
                 passo(428, 428, 464, [](const char* a, char* n) { copie(a, 0, 425, n, 0); }),
                 passo(464, 464, 484, [](const char* a, char* n) {
                     copie(a, 0, 371, n, 0);
                     textoPara(a, 372, 40, n, 372, 60);
                     copie(a, 413, 463, n, 433);
                 })}),
        arquivo("PRODUTOS.BD", "Produtos", "Produtos", P::Dados, 268,
                {passo(0, 188, 196,
                       [](const char* a, char* n) {
                           copie(a, 0, 187, n, 0);
                           moedaDe16(a, 164, n, 188);
                       }),
                 passo(196, 196, 212, [](const char* a, char* n) { copie(a, 0, 195, n, 0); }),
                 passo(212, 212, 220, [](const char* a, char* n) { copie(a, 0, 211, n, 0); }),
                 passo(220, 220, 224, [](const char* a, char* n) { copie(a, 0, 219, n, 0); }),
                 passo(224, 224, 228,
                       [](const char* a, char* n) {
                           copie(a, 0, 21, n, 0);
                           copie(a, 22, 131, n, 24);
                           copie(a, 132, 220, n, 136);
                       }),
                 passo(228, 228, 268, [](const char* a, char* n) {
                     copie(a, 0, 224, n, 0);
                     int32Em(n, 232, departamentoDaEtiqueta(a));
                 })}),
        arquivo("P6169001.BD", "P6169001", "ChequeInfo", P::PDV, 340,
                {passo(0, 288, 332, [](const char* a, char* n) { copie(a, 0, 287, n, 0); }),
                 passo(332, 332, 340, [](const char* a, char* n) {
                     copie(a, 0, 43, n, 0);
                     copie(a, 44, 328, n, 52);
                 })}),
        arquivo("REDUCAOZ.BD", "REDUCAOZ", "redução Z", P::PDV, 152,
                {passo(0, 100, 112,
                       [](const char* a, char* n) {
                           copie(a, 0, 99, n, 0);
                           copie(a, 48, 51, n, 100);
                           copie(a, 12, 15, n, 104);
                           int32Em(n, 108, 23 * 3600 + 59 * 60);  // the time 23:59:00 in seconds
                       }),
                 passo(112, 112, 152, [](const char* a, char* n) { copie(a, 0, 111, n, 0); })}),
        arquivo("REDUCAOZ_ALIQUOTAS.BD", "REDUCAOZ_ALIQUOTAS", "aliquotas da redução Z", P::PDV, 88,
                {passo(0, 20, 88, [](const char* a, char* n) { copie(a, 0, 19, n, 0); })}),
        arquivo("W6169153.BD", "W6169153", "documentos não fiscais", P::PDV, 104,
                {passo(0, 76, 104, [](const char* a, char* n) {
                    copie(a, 0, 39, n, 0);
                    copie(a, 44, 75, n, 44);  // 40-43 start anew at zero
                })}),
        arquivo("W6169002.BD", "W6169002", "tanques", P::Dados, 140,
                {passo(0, 100, 140, [](const char* a, char* n) { copie(a, 0, 99, n, 0); })}),
        arquivo("W6169033.BD", "W6169033", "sangria", P::Dados, 184,
                {passo(0, 140, 184, [](const char* a, char* n) { copie(a, 0, 139, n, 0); })}),
        arquivo("FORMASPG.BD", "FormasPG", "FormasPG", P::Dados, 148,
                {passo(0, 44, 48, [](const char* a, char* n) { copie(a, 0, 43, n, 0); }),
                 passo(48, 48, 52,
                       [](const char* a, char* n) {
                           copie(a, 0, 43, n, 0);
                           copie(a, 44, 47, n, 48);
                       }),
                 passo(52, 52, 88,
                       [](const char* a, char* n) {
                           copie(a, 0, 36, n, 0);
                           nomeDaForma(a, n);
                           copie(a, 38, 39, n, 68);
                           copie(a, 40, 43, n, 76);
                           copie(a, 44, 45, n, 80);
                           copie(a, 48, 51, n, 84);
                       }),
                 passo(88, 88, 92, [](const char* a, char* n) { formaComNomeLongo(a, n, 87); }),
                 passo(92, 92, 100,
                       [](const char* a, char* n) {
                           formaComNomeLongo(a, n, 88);
                           int32Em(n, 92, 10000);
                       }),
                 passo(100, 100, 132, [](const char* a, char* n) { formaComNomeLongo(a, n, 99); }),
                 passo(132, 132, 148, [](const char* a, char* n) { formaComNomeLongo(a, n, 130); })}),
        arquivo("FUNCIONARIOS.BD", "Funcionarios", "FUNCIONARIOS", P::Dados, 96,
                {passo(0, 76, 96, [](const char* a, char* n) { copie(a, 0, 74, n, 0); })}),
        arquivo("W6169122.BD", "W6169122", "FUNCIONARIOS_DADOSADICIONAIS", P::Dados, 56,
                {passo(0, 48, 56, [](const char* a, char* n) { copie(a, 0, 47, n, 0); })}),
        arquivo("BICOS.BD", "Bicos", "Bicos", P::Dados, 176,
                {passo(0, 96, 128, [](const char* a, char* n) { copie(a, 0, 95, n, 0); }),
                 passo(128, 128, 136, [](const char* a, char* n) { copie(a, 0, 127, n, 0); }, true),
                 passo(136, 136, 176, [](const char* a, char* n) { copie(a, 0, 133, n, 0); }, true)}),
        arquivo("W6169001.BD", "W6169001", "Combustiveis", P::Dados, 212,
                {passo(0, 140, 184, [](const char* a, char* n) { copie(a, 0, 139, n, 0); }),
                 passo(184, 184, 212, [](const char* a, char* n) { copie(a, 0, 183, n, 0); })}),
    };
}

bool existe(const QString& arquivo) { return QFileInfo::exists(arquivo); }


QString nomeCurto(const QString& arquivo) { return QFileInfo(arquivo).fileName(); }

// Reads the whole old file once, record by record, before the nozzles are converted.
bool confiraIntegridade(ArquivoRegistros& antigo, const ArquivoConvertivel& a, const PassoConversao& p,
                        const AcompanhamentoConversao& ac) {
    ac.processo(QStringLiteral("Verificando integridade do arquivo, aguarde (%1 -> %2)...")
                    .arg(p.de)
                    .arg(p.tamanhoNovo));
    const QString erro = QStringLiteral("Erro de leitura em disco no arquivo %1!").arg(a.estampa.section('.', 0, 0) + ".DAT");
    const int64_t n = antigo.quantidade();
    std::vector<char> registro(size_t(p.tamanhoAntigo));
    for (int64_t i = 0; i < n; ++i) {
        if (!antigo.posicione(i) || !antigo.leia(registro.data())) {
            MostreErroCodigo(1, erro);
            return false;
        }
        ac.barra(int(i * 100 / n));
    }
    if (!antigo.posicione(0)) {
        MostreErro(erro);
        return false;
    }
    return true;
}

bool graveEstampa(const ArquivoConvertivel& a, int32_t tamanho) {
    if (GraveEstampa(a.arquivoEstampa(), tamanho)) return true;
    MostreMensagem(Utf8("Erro de gravação em disco no arquivo \"%1\"! Processo interrompido!").arg(a.estampa));
    return false;
}

}  // namespace

QString pastaDe(PastaArquivo pasta) {
    return pasta == PastaArquivo::Dados ? frmMain().PastaDados : frmMain().PastaPDV;
}

QString ArquivoConvertivel::arquivo(const QString& extensao) const {
    return encontreArquivo(pastaDe(pasta), nome + '.' + extensao);
}

QString ArquivoConvertivel::arquivoEstampa() const { return encontreArquivo(pastaDe(pasta), estampa); }

const PassoConversao* ArquivoConvertivel::passo(int32_t estampa) const {
    for (const PassoConversao& p : passos)
        if (p.de == estampa) return &p;
    return nullptr;
}

QString ArquivoConvertivel::texto(const PassoConversao& p) const {
    return QStringLiteral("Atualizando base de dados de %1 (%2 -> %3)...").arg(area).arg(p.de).arg(p.tamanhoNovo);
}

const std::vector<ArquivoConvertivel>& ArquivosConvertiveis() {
    static const std::vector<ArquivoConvertivel> arquivos = monteArquivos();
    return arquivos;
}

const ArquivoConvertivel* ArquivoConvertivelPorEstampa(const QString& estampa) {
    for (const ArquivoConvertivel& a : ArquivosConvertiveis())
        if (a.estampa.compare(estampa, Qt::CaseInsensitive) == 0) return &a;
    return nullptr;
}

QStringList RestosDeConversao(const ArquivoConvertivel& a) {
    if (existe(a.dat())) return {};
    QStringList restos;
    for (const QString& resto : {a.novo(), a.copia(LeiaEstampa(a.arquivoEstampa()))})
        if (existe(resto)) restos << nomeCurto(resto);
    return restos;
}

void MostreRestosDeConversao(const QString& dat, const QStringList& restos) {
    MostreErroTitulo(
        QStringLiteral("ERRO"),
        Utf8("O arquivo %1 não foi encontrado, mas existe(m) %2 de uma atualização interrompida.\r\r"
          "Recupere o arquivo antes de iniciar o sistema: ele NÃO será iniciado com o arquivo vazio.\r\r"
          "Entre em contato com a Pemu Sistemas para maiores informações!")
            .arg(nomeCurto(dat), restos.join(QStringLiteral(", "))));
}

bool ConvertaPasso(const ArquivoConvertivel& a, const PassoConversao& p, const AcompanhamentoConversao& ac) {
    ac.processo(a.texto(p));
    const QString dat = a.dat(), novo = a.novo();
    const QString nomeDat = a.nome + QStringLiteral(".DAT");
    const QString erroLeitura = Utf8("Erro de leitura em disco no arquivo \"%1\"! Processo interrompido!").arg(nomeDat);
    const QString erroGravacao = Utf8("Erro de gravação em disco no arquivo \"%1\"! Processo interrompido!").arg(nomeDat);

    FalhaAbertura falha = FalhaAbertura::Nenhuma;
    std::unique_ptr<ArquivoRegistros> antigo =
        abraArquivoRegistros(dat, p.tamanhoAntigo, ModoAbertura::Leitura, &falha);
    if (!antigo) {
        // A file that is there but cannot be read must never be stamped as converted.
        if (falha != FalhaAbertura::Ausente) {
            MostreMensagem(erroLeitura);
            return false;
        }
        const QStringList restos = RestosDeConversao(a);
        if (!restos.isEmpty()) {
            MostreRestosDeConversao(dat, restos);
            return false;
        }
        return graveEstampa(a, p.tamanhoNovo);
    }
    // A short tail is part of a record the file lost: converting around it would hide it.
    const int64_t n = antigo->quantidade();
    if (n < 0 || QFileInfo(dat).size() != n * p.tamanhoAntigo) {
        MostreMensagem(erroLeitura);
        return false;
    }
    if (p.confereIntegridade && !confiraIntegridade(*antigo, a, p, ac)) return false;
    if (p.confereIntegridade) ac.processo(a.texto(p));

    AcessoArquivosRegistro& acesso = acessoArquivosRegistro();
    if (existe(novo)) acesso.remova(novo);  // what a failed run left
    std::unique_ptr<ArquivoRegistros> convertido = acesso.crieNovo(novo, p.tamanhoNovo);
    if (!convertido) {
        MostreMensagem(Utf8("Erro em disco ao criar arquivo temporário para atualização de dados!"));
        return false;
    }
    const int64_t porBloco = antigo->registrosPorBloco();
    std::vector<char> lidos, novos;
    for (int64_t feitos = 0; feitos < n;) {
        const int64_t k = std::min(porBloco, n - feitos);
        lidos.resize(size_t(k * p.tamanhoAntigo));
        if (!antigo->posicione(feitos) || !antigo->leia(lidos.data(), k)) {
            MostreMensagem(erroLeitura);
            return false;
        }
        novos.assign(size_t(k * p.tamanhoNovo), '\0');
        for (int64_t i = 0; i < k; ++i)
            p.monte(lidos.data() + i * p.tamanhoAntigo, novos.data() + i * p.tamanhoNovo);
        if (!convertido->posicione(feitos) || !convertido->grave(novos.data(), k)) {
            MostreMensagem(erroGravacao);
            return false;
        }
        feitos += k;
        ac.barra(int(feitos * 100 / n));
    }
    if (!convertido->sincronize()) {
        MostreMensagem(erroGravacao);
        return false;
    }
    antigo.reset();
    convertido.reset();

    // From here the new file is whole: a mark says so, and a start that finds it finishes the
    // replacement instead of converting again.
    if (!GraveArquivoTexto(a.marca(), QStringLiteral("%1\r\n%2").arg(p.de).arg(p.tamanhoNovo))) {
        MostreMensagem(erroGravacao);
        return false;
    }
    if (!ConcluaConversaoInterrompida(a)) return false;
    ac.barra(100);
    return true;
}

bool ConcluaConversaoInterrompida(const ArquivoConvertivel& a) {
    const QString marca = a.marca();
    if (!existe(marca)) return true;
    QStringList linhas;
    CarregueArquivoTexto(marca, linhas);
    const int32_t de = TextoToInteiro(linhas.value(0)), para = TextoToInteiro(linhas.value(1));
    const QString dat = a.dat(), novo = a.novo(), copia = a.copia(de);
    if (para <= 0) {  // not a mark this program wrote
        ApagueArquivo(marca);
        return true;
    }
    if (existe(novo)) {
        if (existe(dat)) {
            if (existe(copia)) ApagueArquivo(copia);
            if (!RenomeieArquivo(dat, copia)) {
                MostreMensagem(QStringLiteral("Erro ao renomear arquivo %1.DAT para %1.v%2!").arg(a.nome).arg(de));
                return false;
            }
        }
        if (!RenomeieArquivo(novo, dat)) {
            MostreMensagem(QStringLiteral("Erro ao renomear arquivo %1.NEW para %1.DAT!").arg(a.nome));
            return false;
        }
    } else if (!existe(dat)) {
        MostreRestosDeConversao(dat, {nomeCurto(marca)});
        return false;
    }
    if (!graveEstampa(a, para)) return false;
    ApagueArquivo(marca);
    return true;
}
