#include "data/records/versoes_arquivos.h"
#include "common/texto.h"

#include "common/arquivo_texto.h"
#include "common/caminhos.h"
#include "common/calendario.h"
#include "common/estado.h"
#include "common/mensagens.h"
#include "common/trava_rede.h"
#include "data/records/arquivo_registros.h"
#include "data/records/campos.h"
#include "data/records/estampas.h"

#include <QFileInfo>
#include <QHash>

#include <algorithm>
#include <vector>

namespace {


std::vector<ArquivoVerificado> monteVerificados() {
    using P = PastaArquivo;
    using T = TipoVerificacao;
    const QString erro001 = QStringLiteral("ERRO 001");
    // A data file with its stamp beside it.
    auto dat = [&](const char* base, P pasta, int32_t atual, QList<int32_t> convertiveis, const char* area,
                   T tipo) {
        ArquivoVerificado a;
        a.arquivo = QString::fromLatin1(base) + QStringLiteral(".DAT");
        a.pasta = a.pastaEstampa = pasta;
        a.estampa = QString::fromLatin1(base) + QStringLiteral(".BD");
        a.tamanhoAtual = atual;
        a.convertiveis = std::move(convertiveis);
        a.area = Utf8(area);
        a.tipo = tipo;
        a.titulo = erro001;
        return a;
    };
    auto soEstampa = [&](const char* base, P pasta, int32_t atual, const char* area,
                         const QString& titulo) {
        ArquivoVerificado a = dat(base, pasta, atual, {}, area, T::SoEstampa);
        a.arquivo.clear();
        a.titulo = titulo;
        return a;
    };
    ArquivoVerificado cupom = dat("CUPOM", P::PDV, 344, {280}, "CUPOM", T::Convertivel);
    cupom.semEstampaEAtual = true;
    ArquivoVerificado valeFrete = dat("W6169123A", P::PDV, 52, {}, "Vale-Frete", T::Fixo);
    valeFrete.pastaEstampa = P::Dados;
    const QString erro = QStringLiteral("ERRO");
    return {
        dat("CLIENTES", P::Dados, 484, {0, 364, 372, 416, 424, 428, 464}, "clientes", T::Convertivel),
        dat("P6169001", P::PDV, 340, {0, 332}, "cheque info", T::Convertivel),
        dat("REDUCAOZ", P::PDV, 152, {0, 112}, "Redução Z", T::Convertivel),
        dat("REDUCAOZ_ALIQUOTAS", P::PDV, 88, {0}, "Redução Z - Alíquotas", T::Convertivel),
        dat("W6169153", P::PDV, 104, {0}, "Documentos NÃO fiscais", T::Convertivel),
        dat("W6169002", P::Dados, 140, {0}, "tanques", T::Convertivel),
        dat("W6169033", P::Dados, 184, {0}, "sangria", T::Convertivel),
        dat("W6169069", P::Dados, 92, {}, "PGTO DE FATURA", T::Fixo),
        soEstampa("W6169013", P::PDV, 56, "RESERVA DE ABASTECIMENTOS", erro001),
        dat("W6169162", P::Dados, 24, {}, "MEDICAO DE TANQUES", T::Fixo),
        soEstampa("W6169164", P::PDV, 32, "PONTO DO FUNCIONARIO", erro001),
        dat("BICOS", P::Dados, 176, {0, 128, 136}, "BICOS", T::Convertivel),
        dat("W6169001", P::Dados, 212, {0, 184}, "COMBUSTIVEIS", T::Convertivel),
        dat("W6169160", P::Dados, 68, {}, "ARQUIVO DE ENCERRANTES", T::Fixo),
        dat("W6169160F", P::Dados, 164, {}, "ARQUIVO DE ENCERRANTES FINAIS Z", T::Fixo),
        soEstampa("W6169163_DC", P::Dados, 136, "INFORMACOES DE ASSOCIADOS DE CONVENIO", erro001),
        soEstampa("W6169163", P::Dados, 136, "TRANSACAO DE CONVENIO", erro001),
        dat("W6169069REC", P::Dados, 48, {}, "RecebimentoFatura", T::Fixo),
        dat("W6169069D", P::Dados, 104, {}, "RecebimentoFatura_Faturas", T::Fixo),
        dat("W6169069P", P::Dados, 36, {}, "RecebimentoFatura_Pagamento", T::Fixo),
        dat("PRODUTOS", P::Dados, 268, {0, 196, 212, 220, 224, 228}, "produtos", T::Convertivel),
        dat("CUPOM_PRODUTOS", P::PDV, 308, {0, 208, 216}, "CupomProdutosDAT", T::Convertivel),
        soEstampa("INFORMACOESCOMPLEMENTARES", P::PDV, 88, "Informações complementares do cupom fiscal", erro),
        soEstampa("W6169132", P::PDV, 520, "DadosAdicionaisAbastecimentos", erro),
        cupom,
        dat("FORMASPG", P::Dados, 148, {0, 48, 52, 88, 92, 100, 132}, "FORMASPG", T::Convertivel),
        dat("FUNCIONARIOS", P::Dados, 96, {0}, "Funcionarios", T::Convertivel),
        dat("W6169122", P::Dados, 56, {0}, "Funcionarios_DadosAdicionais", T::Convertivel),
        dat("GRUPOS_PRECOS", P::Dados, 44, {0, 40}, "Grupos de preços especiais", T::Convertivel),
        dat("AFERICAO", P::PDV, 332, {0, 56, 72, 280}, "AFERIÇÃO", T::Convertivel),
        dat("DESPESAS_PDV", P::PDV, 88, {0}, "DESPESAS_PDV", T::Convertivel),
        valeFrete,
    };
}

void mostreTamanhoDiferente(const ArquivoVerificado& a, int32_t estampa, int32_t atual) {
    MostreErroTitulo(a.titulo, Utf8("A versão %1 atual do banco de dados (%2) é diferente à versão do sistema "
                                 "em execução %3 !\r\rEXECUÇÃO NÃO PERMITIDA!")
                                   .arg(estampa)
                                   .arg(a.area)
                                   .arg(atual));
}

// One fill: the check value of every record of a file, at its offset.
struct Preenchimento {
    const char* marcador;
    const char* arquivo;
    PastaArquivo pasta;
    int tamanho;
    int deslocamento;
    const char* registros;  // "CUPONS FISCAIS", in the texts
};

const Preenchimento Preenchimentos[] = {
    {"CUPOM.CHK", "CUPOM.DAT", PastaArquivo::PDV, 344, 292, "CUPONS FISCAIS"},
    {"CUPOM_PRODUTOS.CHK", "CUPOM_PRODUTOS.DAT", PastaArquivo::PDV, 308, 240, "PRODUTOS dos CUPONS FISCAIS"},
    {"PRODUTOS.CHK", "PRODUTOS.DAT", PastaArquivo::Dados, 268, 228, "PRODUTOS"},
    {"BICOS.CHK", "BICOS.DAT", PastaArquivo::Dados, 176, 136, "BICOS"},
    {"W6169002.CHK", "W6169002.DAT", PastaArquivo::Dados, 140, 100, "TANQUES"},
    {"W6169001.CHK", "W6169001.DAT", PastaArquivo::Dados, 212, 184, "COMBUSTÍVEIS"},
    {"REDUCAOZ_ALIQUOTAS.CHK", "REDUCAOZ_ALIQUOTAS.DAT", PastaArquivo::PDV, 88, 48, "REDUCAO Z (ALIQUOTAS)"},
    {"DOCNFISCAL.CHK", "W6169153.DAT", PastaArquivo::PDV, 104, 40, "DOCUMENTOS NÃO FISCAIS"},
};

QHash<QString, OperacoesEstampa>& operacoesEstampas() {
    static QHash<QString, OperacoesEstampa> o;
    return o;
}

const OperacoesEstampa* operacoesDe(const QString& estampa) {
    const auto i = operacoesEstampas().constFind(estampa.toUpper());
    return i == operacoesEstampas().cend() ? nullptr : &i.value();
}

// A stamp through its owner when it registered, else through the stamp file itself.
struct Estampa {
    Estampa(const QString& nome, PastaArquivo pasta, int32_t tamanhoTabela)
        : arquivo(encontreArquivo(pastaDe(pasta), nome)), dono(operacoesDe(nome)),
          atual(dono ? dono->tamanhoAtual() : tamanhoTabela) {}
    int32_t leia() const { return dono ? dono->leia() : LeiaEstampa(arquivo); }
    bool grave() const { return dono ? dono->grave() : GraveEstampa(arquivo, atual); }

    QString arquivo;
    const OperacoesEstampa* dono;
    int32_t atual;
};

QHash<QString, CalculoVerificacao>& calculos() {
    static QHash<QString, CalculoVerificacao> c;
    return c;
}

// The processing window stays open only while the fill runs.
struct JanelaPreenchimento {
    explicit JanelaPreenchimento(const QString& texto) { frmMain().ProcessandoAbrir(texto); }
    ~JanelaPreenchimento() { frmMain().ProcessandoFechar(); }
};

// True when every record has its check value, or there is no file to fill. A record that cannot
// be read or written back stops it: then no marker is written and it runs again next time.
bool preencha(const Preenchimento& p, const CalculoVerificacao& calculo) {
    const QString registros = Utf8(p.registros);
    FalhaAbertura falha = FalhaAbertura::Nenhuma;
    std::unique_ptr<ArquivoRegistros> arquivo = abraArquivoRegistros(
        encontreArquivo(pastaDe(p.pasta), QString::fromLatin1(p.arquivo)), p.tamanho,
        ModoAbertura::LeituraEscrita, &falha);
    if (!arquivo) {
        if (falha == FalhaAbertura::Ausente) return true;
        MostreErro(Utf8("ERRO de leitura no arquivo de %1 ao verificar o CHECKSUM dos registros!").arg(registros));
        return false;
    }
    JanelaPreenchimento janela(Utf8("Verificando integridade dos registros de %1, aguarde...").arg(registros));
    const int64_t n = arquivo->quantidade();
    const int64_t porBloco = arquivo->registrosPorBloco();
    std::vector<char> bloco;
    for (int64_t feitos = 0; feitos < n;) {
        const int64_t k = std::min(porBloco, n - feitos);
        bloco.resize(size_t(k * p.tamanho));
        if (!arquivo->posicione(feitos) || !arquivo->leia(bloco.data(), k)) {
            MostreErro(Utf8("ERRO de leitura no arquivo de %1 ao verificar o CHECKSUM dos registros!").arg(registros));
            return false;
        }
        for (int64_t i = 0; i < k; ++i) {
            char* r = bloco.data() + i * p.tamanho;
            bytesRegistro::grave<int32_t>(r + p.deslocamento, calculo(r));
        }
        if (!arquivo->posicione(feitos) || !arquivo->grave(bloco.data(), k)) {
            MostreErro(Utf8("ERRO de gravação no arquivo de %1 ao verificar o CHECKSUM dos registros!").arg(registros));
            return false;
        }
        feitos += k;
        frmMain().ProcessandoProgresso(int(feitos * 100 / n));
    }
    return n < 0 ? false : arquivo->sincronize();
}

}  // namespace

const std::vector<ArquivoVerificado>& ArquivosVerificados() {
    static const std::vector<ArquivoVerificado> arquivos = monteVerificados();
    return arquivos;
}

ResultadoVerificacao VerifiqueTabelaVersoes() {
    for (const ArquivoConvertivel& c : ArquivosConvertiveis())
        if (!ConcluaConversaoInterrompida(c)) return ResultadoVerificacao::Erro;

    for (const ArquivoVerificado& a : ArquivosVerificados()) {
        const Estampa estampa(a.estampa, a.pastaEstampa, a.tamanhoAtual);
        const int32_t s = estampa.leia(), r = estampa.atual;
        const bool existe =
            !a.arquivo.isEmpty() && QFileInfo::exists(encontreArquivo(pastaDe(a.pasta), a.arquivo));
        // A stamp that already reads the current size is left as it is.
        const auto grave = [&] {
            if (s != r) estampa.grave();
        };
        switch (a.tipo) {
        case TipoVerificacao::Convertivel:
            if (s < 0 || (a.semEstampaEAtual && s <= 0)) {
                grave();
            } else if (existe) {
                if (s == r) break;
                if (a.convertiveis.contains(s)) return ResultadoVerificacao::Converter;
                mostreTamanhoDiferente(a, s, r);
                return ResultadoVerificacao::Erro;
            } else {
                // A data file gone in the middle of its conversion is never taken for a new one.
                const ArquivoConvertivel* c = ArquivoConvertivelPorEstampa(a.estampa);
                const QStringList restos = c ? RestosDeConversao(*c) : QStringList();
                if (!restos.isEmpty()) {
                    MostreRestosDeConversao(encontreArquivo(pastaDe(a.pasta), a.arquivo), restos);
                    return ResultadoVerificacao::Erro;
                }
                grave();
            }
            break;
        case TipoVerificacao::Fixo:
            if (s <= 0 || !existe) {
                grave();
            } else if (s != r) {
                mostreTamanhoDiferente(a, s, r);
                return ResultadoVerificacao::Erro;
            }
            break;
        case TipoVerificacao::SoEstampa:
            if (s <= 0) {
                grave();
            } else if (s != r) {
                mostreTamanhoDiferente(a, s, r);
                return ResultadoVerificacao::Erro;
            }
            break;
        }
    }
    return ResultadoVerificacao::Atual;
}

void RegistreOperacoesEstampa(const QString& estampa, OperacoesEstampa operacoes) {
    if (operacoes.tamanhoAtual && operacoes.grave && operacoes.leia)
        operacoesEstampas().insert(estampa.toUpper(), std::move(operacoes));
    else
        operacoesEstampas().remove(estampa.toUpper());
}

int32_t TamanhoAtualEstampa(const QString& estampa) {
    if (const OperacoesEstampa* o = operacoesDe(estampa)) return o->tamanhoAtual();
    for (const ArquivoVerificado& a : ArquivosVerificados())
        if (a.estampa.compare(estampa, Qt::CaseInsensitive) == 0) return a.tamanhoAtual;
    const ArquivoConvertivel* c = ArquivoConvertivelPorEstampa(estampa);
    return c ? c->tamanhoAtual : 0;
}

bool GraveEstampaAtual(const QString& estampa) {
    for (const ArquivoVerificado& a : ArquivosVerificados())
        if (a.estampa.compare(estampa, Qt::CaseInsensitive) == 0)
            return Estampa(a.estampa, a.pastaEstampa, a.tamanhoAtual).grave();
    return false;
}

void RegistreCalculoVerificacao(const QString& marcador, CalculoVerificacao calculo) {
    if (calculo) calculos().insert(marcador.toUpper(), std::move(calculo));
    else calculos().remove(marcador.toUpper());
}

void PreenchaVerificacoes() {
    for (const Preenchimento& p : Preenchimentos) {
        const QString marcador = encontreArquivo(pastaDe(p.pasta), QString::fromLatin1(p.marcador));
        if (QFileInfo::exists(marcador)) continue;
        const CalculoVerificacao calculo = calculos().value(QString::fromLatin1(p.marcador));
        if (!calculo) continue;  // its owner is not part of this program yet
        if (preencha(p, calculo)) GraveArquivoTexto(marcador, ReturnDataAtual() + Utf8(" às ") + ReturnHoraAtual());
    }
}

bool ConvertaArquivos(const AcompanhamentoConversao& acompanhamento) {
    for (const ArquivoConvertivel& a : ArquivosConvertiveis()) {
        for (;;) {
            const int32_t s = LeiaEstampa(a.arquivoEstampa());
            if (s < 0) break;
            if (s == TamanhoAtualEstampa(a.estampa)) break;
            const PassoConversao* p = a.passo(s);
            if (!p) break;  // a size without a converter is left as it is
            if (!ConvertaPasso(a, *p, acompanhamento)) return false;
            if (LeiaEstampa(a.arquivoEstampa()) == s) {  // the stamp did not move: never loop on it
                MostreMensagem(QString::fromUtf8("Erro de gravação em disco no arquivo \"%1\"! Processo interrompido!")
                                   .arg(a.estampa));
                return false;
            }
        }
    }
    return true;
}

TravaVersoesArquivos::TravaVersoesArquivos()
    : trava_(QString::fromLatin1(Nome), OpcoesTravaRede{.pasta = {}, .aguardar = true, .motivo = nullptr}) {
    // Another station kept checking or converting the shared files for the whole wait.
    if (!trava_)
        MostreErro(Utf8("ATENÇÃO\r\rOutra estação está verificando ou atualizando os arquivos de dados neste "
                     "momento!\r\rAguarde o fim da atualização e execute novamente o aplicativo."));
}
