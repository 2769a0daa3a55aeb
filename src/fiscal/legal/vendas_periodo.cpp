#include "fiscal/legal/vendas_periodo.h"

#include "common/arquivo_texto.h"
#include "common/calendario.h"
#include "common/caminhos.h"
#include "common/campos.h"
#include "common/documentos.h"
#include "common/estado.h"
#include "common/ibge.h"
#include "common/lista_controle.h"
#include "common/texto.h"
#include "common/valores.h"
#include "common/verificacao_constantes.h"
#include "data/records/layouts_afericao.h"
#include "registry/clientes/clientes.h"
#include "dfe/fila/configuracao_dfe.h"
#include "fiscal/legal/campos_legais.h"
#include "fiscal/legal/documentos_periodo.h"
#include "fiscal/legal/vendas_periodo_estado.h"
#include "printers/assinatura_ead.h"
#include "pumps/intervencoes_bombas.h"
#include "registry/arquivos_cadastros.h"
#include "registry/nozzles/bicos.h"
#include "registry/nozzles/encerrantes_z.h"
#include "registry/nozzles/tanques.h"
#include "registry/produtos/produtos.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <map>

namespace vendas_periodo {

QString Dinheiro(Valor v) { return ValorToTexto(v); }
QString Quantidade(Valor v) { return ValorToTexto3Dec(v); }

QString Linha(const QStringList& campos) {
    QString l = QStringLiteral("|");
    for (const QString& c : campos) l += c + u'|';
    return l;
}

bool Estado::produto(int32_t chave, RegProduto& p, const QString& onde) {
    auto it = produtos.constFind(chave);
    if (it != produtos.constEnd()) {
        p = *it;
        return true;
    }
    if (!ReturnProdutoMain_ByIndex(chave, p)) {
        if (!QFileInfo::exists(CaminhoDados("PRODUTOS.DAT")))
            return falhe(MensagemFonteLegal({false, QStringLiteral("PRODUTOS.DAT"), true}, NaoGerado));
        return falhe(QStringLiteral("Erro ao ler PRODUTO BD ") + QString::number(chave) + u' ' + onde + QStringLiteral(".\r") +
                     NaoGerado);
    }
    produtos.insert(chave, p);
    return true;
}

QString Estado::unidade(int codigo) {
    static const char* siglas[] = {"UN", "L", "KG", "M3", "M", "OUTRA"};
    const QString u = QLatin1String(codigo >= 0 && codigo <= 5 ? siglas[codigo] : "OUTRA");
    if (!unidades.contains(u)) unidades << u;
    return u;
}

QString Estado::item(const RegProduto& p) {
    const int tipo = p.leia<"TIPO">();
    const QString prefixo = tipo == 1 ? QStringLiteral("C.") : tipo == 2 ? QStringLiteral("S.") : QStringLiteral("P.");
    const QString codigo = prefixo + QString::number(ReturnCodigoBarrasProduto(p).parteInteira());
    if (!indiceItens.contains(codigo)) {
        indiceItens.insert(codigo, int(itens.size()));
        itens.append({codigo, p.leia<"DESCRICAO">().trimmed(), unidade(p.leia<"UNIDADE">()),
                      tipo == 2 ? QStringLiteral("09") : QStringLiteral("00"), p.leia<"ALIQUOTAICMS">()});
    }
    return codigo;
}

void Estado::participante(int32_t cliente) {
    if (!participantes.contains(cliente)) participantes << cliente;
}

void Estado::volume(int32_t dia, int32_t bico, Valor quantidade) {
    const QString chave = QString::number(dia) + u'|' + QString::number(bico);
    auto it = indiceVolumes.constFind(chave);
    if (it != indiceVolumes.constEnd()) {
        volumes[*it].quantidade += quantidade;
        return;
    }
    indiceVolumes.insert(chave, int(volumes.size()));
    volumes.append({dia, bico, quantidade});
}

namespace {

struct Contabilista {
    QStringList linhas;
    QString valor(const char* chave) const {
        return ReturnRestoItemPrefixo(linhas, QStringLiteral("CONTABILISTA.") + QLatin1String(chave) + u'=').trimmed();
    }
};

const QString MensagemSemContabilista =
    QStringLiteral("O arquivo contendo os dados do contabilista não foi encontrado.\r\rEntre em contato com a PEMU Sistemas "
                   "para maiores informações.");
const QString MensagemContabilistaInvalido =
    QStringLiteral("O arquivo contendo os dados do contabilista não foi validado. Entre em contato com a PEMU Sistemas para "
                   "maiores informações.");

bool carregueContabilista(Contabilista& c, QString& erro) {
    if (!QFileInfo::exists(ArquivoContabilista())) {
        erro = MensagemSemContabilista;
        return false;
    }
    if (!CarregueListaComControle(ArquivoContabilista(), c.linhas, ConstantesVerificacao::ListaOpcoesP1,
                                  ConstantesVerificacao::ListaOpcoesP2)) {
        erro = MensagemContabilistaInvalido;
        return false;
    }
    return true;
}

QString numeroOuVazio(int largura, const QString& texto) {
    const int64_t n = DigitosComoNumero(texto);
    return n > 0 ? NumeroLegal(largura, n) : QString();
}

QString municipio(const QString& cidade, const QString& uf) {
    return NumeroLegal(7, ReturnCodigoIBGE_Municipio(cidade.trimmed(), uf.trimmed(), false));
}

// Closes a block: opener with "0" (data) or "1" (none) first, closer with the block's line count.
void fecheBloco(const QString& bloco, QStringList& linhas) {
    linhas.prepend(Linha({bloco + QStringLiteral("001"), linhas.isEmpty() ? QStringLiteral("1") : QStringLiteral("0")}));
    linhas.append(Linha({bloco + QStringLiteral("990"), QString::number(linhas.size() + 1)}));
}

QStringList campos(const QString& linha) { return linha.mid(1, linha.size() - 2).split(u'|'); }

bool bloco0(Estado& e, const Contabilista& contador, QStringList& linhas) {
    const EstadoMain& m = frmMain();
    const ConfiguracaoDFe& d = configDFe();
    const OpcoesVendasPeriodo& o = e.opcoes;
    linhas << Linha({"0000", NumeroLegal(3, VersaoLayoutVendasPeriodo(o.de, o.ate)), QString::number(o.finalidade),
                     DataDDMMAAAA(o.de), DataDDMMAAAA(o.ate), m.RazaoSocial.left(100).trimmed(),
                     NumeroLegal(14, DigitosComoNumero(m.CNPJ)), "", m.UF.left(2).trimmed(), ReturnSoDigitos(m.InscricaoEstadual),
                     municipio(m.Cidade, m.UF), "", "", o.perfil == 0 ? QStringLiteral("A") : QStringLiteral("B"), "1"});
    linhas << Linha({"0001", "0"});
    const QString fone = ReturnSoDigitos(d.EmitenteTelefone);
    linhas << Linha({"0005", m.NomeFantasia.trimmed(), ReturnSoDigitos(d.EmitenteCEP), m.Logradouro.left(60).trimmed(),
                     d.EmitenteNumero.trimmed(), d.EmitenteComplemento.trimmed(), m.Bairro.left(60).trimmed(),
                     fone.isEmpty() ? QString() : fone.size() > 10 ? fone.left(10) : fone.rightJustified(10, u'0'), "", ""});
    linhas << Linha({"0100", contador.valor("DADOS.CONTADOR").left(100).trimmed(), numeroOuVazio(11, contador.valor("DADOS.CPF")),
                     contador.valor("DADOS.CRC").left(15).trimmed(), numeroOuVazio(14, contador.valor("DADOS.CNPJ")),
                     NumeroLegal(8, DigitosComoNumero(contador.valor("ENDERECO.CEP"))),
                     contador.valor("ENDERECO.LOGRADOURO").left(60).trimmed(), contador.valor("ENDERECO.NUMERO"),
                     contador.valor("ENDERECO.COMPLEMENTO").left(60).trimmed(),
                     contador.valor("ENDERECO.BAIRRO").left(60).trimmed(), numeroOuVazio(10, contador.valor("CONTATO.TELEFONE")),
                     numeroOuVazio(10, contador.valor("CONTATO.FAX")), contador.valor("CONTATO.EMAIL"),
                     municipio(contador.valor("ENDERECO.MUNICIPIO"), contador.valor("ENDERECO.UF"))});
    for (int32_t chave : e.participantes) {
        RegCliente c;
        if (!ReturnCliente_ByIndex(c, chave))
            return e.falhe(QStringLiteral("Erro ao abrir informações cadastrais do cliente BD ") + QString::number(chave) +
                           QStringLiteral(".\r") + NaoGerado);
        QString cnpj, cpf, ie;
        const int64_t numeroCNPJ = DigitosComoNumero(c.leia<"CNPJ">());
        if (numeroCNPJ > 0) {
            cnpj = NumeroLegal(14, numeroCNPJ);
            const int64_t numeroIE = DigitosComoNumero(c.leia<"IE">());
            if (numeroIE > 0) ie = FormateInscricaoEstadual(c.leia<"UF">().trimmed(), Valor::deInteiro(numeroIE));
        } else {
            cpf = numeroOuVazio(11, c.leia<"CPF">());
        }
        const int ibge = ReturnCodigoIBGE_Municipio(c.leia<"CIDADE">().trimmed(), c.leia<"UF">().trimmed(), false);
        linhas << Linha({"0150", QStringLiteral("C.") + ValorToTextoLivre(c.leia<"CODIGO">()), c.leia<"NOME">().trimmed(),
                         "1058", cnpj, cpf, ie, ibge > 0 ? NumeroLegal(7, ibge) : QString(), "",
                         c.leia<"LOGRADOURO">().trimmed(),
                         c.leia<"NUMERO">() < 1 ? QStringLiteral("S/N") : QString::number(c.leia<"NUMERO">()),
                         c.leia<"COMPLEMENTO">().trimmed(), c.leia<"BAIRRO">().trimmed()});
    }
    static const QHash<QString, QString> descricoes = {{"UN", "UNIDADE"}, {"L", "LITRO"},      {"KG", "QUILOGRAMA"},
                                                       {"M3", "METRO CUBICO"}, {"M", "METRO"}, {"OUTRA", "OUTRA"}};
    for (const QString& u : e.unidades) linhas << Linha({"0190", u, descricoes.value(u)});
    for (const Item0200& i : e.itens)
        linhas << Linha({"0200", i.codigo, i.descricao, i.codigo.mid(2), "", i.unidade, i.tipoItem, "", "", "", "",
                         Dinheiro(i.aliquota >= Valor::deInteiro(900) ? Valor() : i.aliquota)});
    linhas << Linha({"0990", QString::number(linhas.size() + 1)});
    return true;
}

void blocoE(const Estado& e, const QStringList& blocoCD, QStringList& linhas) {
    Valor debitos, creditos;
    bool documento = false;
    QString operacao;
    for (const QString& l : blocoCD) {
        const QStringList f = campos(l);
        const QString reg = f.value(0);
        if (reg == QLatin1String("C100")) {
            documento = !QStringList{"01", "02", "03", "04", "05", "07", "08"}.contains(f.value(5));
            operacao = f.value(1);
        } else if (reg == QLatin1String("C190")) {
            if (documento && f.value(2) != QLatin1String("5605")) {
                if (operacao != QLatin1String("0")) debitos += TextoToValor(f.value(6));
                else creditos += TextoToValor(f.value(6));
            }
        } else if (reg == QLatin1String("C490") || reg == QLatin1String("C320") || reg == QLatin1String("C390")) {
            debitos += TextoToValor(f.value(6));
        } else if (reg == QLatin1String("D190") || reg == QLatin1String("C590") || reg == QLatin1String("D590")) {
            if (f.value(2) != QLatin1String("1605")) creditos += TextoToValor(f.value(6));
        }
    }
    const Valor anterior, deducoes;
    Valor apurado, transportar;
    if (debitos <= creditos + anterior) transportar = creditos + anterior - debitos;
    else apurado = debitos - (anterior + creditos);
    Valor recolher = apurado - deducoes;
    if (recolher <= Valor()) {
        transportar += Valor() - recolher;
        recolher = Valor();
    }
    const QString zero = QStringLiteral("0,00");
    linhas << Linha({"E100", DataDDMMAAAA(e.opcoes.de), DataDDMMAAAA(e.opcoes.ate)});
    linhas << Linha({"E110", Dinheiro(debitos), zero, zero, zero, Dinheiro(creditos), zero, zero, zero, Dinheiro(anterior),
                     Dinheiro(apurado), Dinheiro(deducoes), Dinheiro(recolher), Dinheiro(transportar), zero});
    if (recolher > Valor())
        linhas << Linha({"E116", "000", Dinheiro(recolher), DataDDMMAAAA(SomeDiasDiaSerial(e.opcoes.ate, 10)), "1057", "", "",
                         "", "TEXTO COMPLEMENTAR", DataDDMMAAAA(e.opcoes.de).mid(2)});
    fecheBloco(QStringLiteral("E"), linhas);
}

bool blocoH(Estado& e, QStringList& linhas) {
    Valor total;
    QStringList h010;
    bool falhou = false;
    const FimVarredura fim = VarraArquivo<LayoutProduto>(CaminhoDados("PRODUTOS.DAT"), [&](const RegProduto& p, int64_t) {
        if (p.leia<"DELETED">() || p.leia<"TIPO">() == 2 || p.leia<"TIPO">() > 2) return false;
        Valor estoque = p.leia<"ESTOQUEATUAL">();
        Valor preco = p.leia<"VENDA">();
        if (p.leia<"TIPO">() == 1) {
            const int32_t combustivel = p.leia<"CODIGOCOMBUSTIVEL">() > 0 ? p.leia<"CODIGOCOMBUSTIVEL">() : p.leia<"CODIGOPEMU">();
            if (!ReturnEstoqueTotalCombustivel(combustivel, estoque)) {
                e.falhe(QStringLiteral("Não foi possível ler o estoque do combustível BD ") + QString::number(combustivel) +
                        QStringLiteral(".\r") + NaoGerado);
                falhou = true;
                return true;
            }
            preco = p.leia<"VENDAFINAL">();
        }
        if (estoque < Valor()) return false;
        const Valor valor = estoque.vezes(preco);
        total += valor;
        const QString codigo = e.item(p);
        h010 << Linha({"H010", codigo, e.unidade(p.leia<"UNIDADE">()), Quantidade(estoque),
                       ValorToTexto4Dec(preco) + QStringLiteral("00"), Dinheiro(valor), "0", "", "",
                       p.leia<"TIPO">() == 1 ? QString::number(p.leia<"CODIGOPEMU">()) : QStringLiteral("9999")});
        return false;
    });
    if (falhou) return false;
    if (fim == FimVarredura::SemArquivo || fim == FimVarredura::ErroLeitura)
        return e.falhe(MensagemFonteLegal({false, QStringLiteral("PRODUTOS.DAT"), !QFileInfo::exists(CaminhoDados("PRODUTOS.DAT"))},
                                          NaoGerado));
    if (!h010.isEmpty()) {
        linhas << Linha({"H005", DataDDMMAAAA(e.opcoes.dataInventario), Dinheiro(total)});
        linhas += h010;
    }
    fecheBloco(QStringLiteral("H"), linhas);
    return true;
}

// Block 1: the fuel movement per day, fuel, tank and nozzle, the nozzles' totalizers from the Z
// totalizer history (the day's close, and the close before it). A nozzle's line adds up: its
// sales are the close less the opening less the day's calibrations, and the tank's and the fuel's
// lines sum its nozzles' sales.
bool bloco1(Estado& e, QStringList& linhas) {
    if (!e.volumes.isEmpty()) {
        const QString historico = frmMain().PastaPDV + QLatin1String(ArquivoEncerranteZ);
        std::map<int32_t, std::map<int32_t, Valor>> encerrantes;  // nozzle -> day -> totalizer at its Z
        const FimVarredura fim = VarraArquivo<LayoutEncerranteReducaoZ>(historico, [&](const RegEncerranteReducaoZ& h, int64_t) {
            if (!h.leia<"DELETED">()) encerrantes[h.leia<"IndexBico">()][h.leia<"DiaReducao">()] = h.leia<"Encerrante">();
            return false;
        });
        if (fim == FimVarredura::SemArquivo || fim == FimVarredura::ErroLeitura)
            return e.falhe(MensagemFonteLegal({false, QLatin1String(ArquivoEncerranteZ), !QFileInfo::exists(historico)},
                                              NaoGerado));
        // The calibrations per nozzle and day of their fueling: that fuel passed the totalizer and
        // went back to the tank. A station that never calibrated has no file.
        const QString arquivoAfericoes = frmMain().PastaPDV + QStringLiteral("AFERICAO.DAT");
        std::map<std::pair<int32_t, int32_t>, Valor> afericoes;
        const FimVarredura fimAfericoes =
            VarraArquivo<LayoutAfericao>(arquivoAfericoes, [&](const RegAfericao& r, int64_t) {
                afericoes[{r.leia<"BICO">(), r.leia<"DATA_ABASTECIMENTO">()}] += r.leia<"VOLUME">();
                return false;
            });
        if (fimAfericoes == FimVarredura::ErroLeitura ||
            (fimAfericoes == FimVarredura::SemArquivo && QFileInfo::exists(arquivoAfericoes)))
            return e.falhe(MensagemFonteLegal({false, QStringLiteral("AFERICAO.DAT"), false}, NaoGerado));
        struct Soma {
            int32_t dia;
            QString codigo;
            int32_t tanque;
            Valor quantidade;
        };
        // The period's pump interventions: unknown ones would leave the movement without them.
        std::vector<IntervencaoBico> intervencoes;
        QString falhaIntervencoes;
        if (!LeiaIntervencoesPeriodo(e.opcoes.de, e.opcoes.ate, intervencoes, falhaIntervencoes))
            return e.falhe(falhaIntervencoes + QStringLiteral("\r") + NaoGerado);
        QVector<Soma> porCodigo, porTanque;
        struct Bico {
            VolumeBico v;
            RegBico bico;
            QString codigo;
            Valor fecha, abertura, afericao, vendas;
        };
        QVector<Bico> bicos;
        for (const VolumeBico& v : e.volumes) {
            RegBico b;
            RegProduto p;
            if (!ReturnBico_ByIndex(v.bico, b))
                return e.falhe(QStringLiteral("Erro ao ler informações cadastrais do bico BD ") + QString::number(v.bico) +
                               QStringLiteral(".\r") + NaoGerado);
            if (!e.produto(b.leia<"CodProduto">(), p, QStringLiteral("do bico BD ") + QString::number(v.bico))) return false;
            Bico linha{v, b, e.item(p), {}, {}, {}, v.quantidade};
            const auto aferido = afericoes.find({v.bico, v.dia});
            if (aferido != afericoes.end()) linha.afericao = aferido->second;
            const auto& dias = encerrantes[v.bico];
            auto fecha = dias.find(v.dia);
            auto antes = dias.lower_bound(v.dia);
            const bool temAntes = antes != dias.begin();
            if (temAntes) --antes;
            if (fecha != dias.end() && temAntes) {
                linha.fecha = fecha->second;
                linha.abertura = antes->second;
                linha.vendas = linha.fecha - linha.abertura - linha.afericao;
            } else if (fecha != dias.end()) {
                linha.fecha = fecha->second;
                linha.abertura = linha.fecha - v.quantidade - linha.afericao;
            } else if (temAntes) {
                linha.abertura = antes->second;
                linha.fecha = linha.abertura + v.quantidade + linha.afericao;
            } else {
                return e.falhe(QStringLiteral("Encerrante do bico ") + QString::number(b.leia<"CodigoVenda">()) +
                               QStringLiteral(" no dia ") + DiaSerialToData(v.dia) +
                               QStringLiteral(" não encontrado no histórico de encerrantes (") +
                               QLatin1String(ArquivoEncerranteZ) + QStringLiteral(")!\r") + NaoGerado);
            }
            const int32_t tanque = b.leia<"TanqueLMC">();
            auto some = [&](QVector<Soma>& lista, bool pelaTanque) {
                for (Soma& s : lista)
                    if (s.dia == v.dia && s.codigo == linha.codigo && (!pelaTanque || s.tanque == tanque)) {
                        s.quantidade += linha.vendas;
                        return;
                    }
                lista.append({v.dia, linha.codigo, tanque, linha.vendas});
            };
            some(porCodigo, false);
            some(porTanque, true);
            bicos.append(linha);
        }
        const QString zero = QStringLiteral("0");
        for (const Soma& c : porCodigo) {
            const QString q = Quantidade(c.quantidade);
            linhas << Linha({"1300", c.codigo, DataDDMMAAAA(c.dia), zero, q, q, q, zero, zero, zero, zero});
            for (const Soma& t : porTanque) {
                if (t.dia != c.dia || t.codigo != c.codigo) continue;
                const QString qt = Quantidade(t.quantidade);
                linhas << Linha({"1310", QString::number(t.tanque), zero, qt, qt, qt, zero, zero, zero, zero});
                for (const Bico& b : bicos) {
                    if (b.v.dia != t.dia || b.codigo != t.codigo || b.bico.leia<"TanqueLMC">() != t.tanque) continue;
                    linhas << Linha({"1320", QString::number(b.bico.leia<"CodigoVenda">()), "", "", "", "", "",
                                     Quantidade(b.fecha), Quantidade(b.abertura), Quantidade(b.afericao),
                                     Quantidade(b.vendas)});
                }
                // After the tank's nozzles, the day's interventions on a nozzle of that tank.
                for (const IntervencaoBico& i : intervencoes) {
                    RegBico bi;
                    if (i.dia != t.dia || !ReturnBico_ByIndex(i.bicoIndice, bi) || bi.leia<"TanqueLMC">() != t.tanque)
                        continue;
                    const auto doc = [](int64_t n, int largura) {
                        return n > 0 ? QString::number(n).rightJustified(largura, u'0') : QString();
                    };
                    linhas << Linha({"1320", QString::number(i.bicoNumero), i.laudo, i.motivo, i.empresa,
                                     doc(i.cnpjEmpresa, 14), doc(i.cpfTecnico, 11), Quantidade(i.posterior),
                                     Quantidade(i.anterior), zero, Quantidade(i.diferenca)});
                }
            }
        }
        QStringList extras;
        const QString arquivoExtras = encontreArquivo(frmMain().PastaShare, QStringLiteral("W61692056.PEMU"));
        // A signed file built with part of the back office's records would tell another story.
        if (!linhas.isEmpty() && !LeiaArquivoExternoRelatando(arquivoExtras, extras) && QFileInfo::exists(arquivoExtras))
            return e.falhe(QStringLiteral("Arquivo W61692056.PEMU incompleto ou ilegível!\r") + NaoGerado);
        for (const QString& x : extras)
            if (!x.trimmed().isEmpty()) linhas << x;
    }
    if (!linhas.isEmpty()) linhas.prepend(Linha({"1010", "N", "N", "S", "N", "N", "N", "N", "N", "N"}));
    fecheBloco(QStringLiteral("1"), linhas);
    return true;
}

void bloco9(QStringList& arquivo) {
    if (arquivo.isEmpty()) return;
    QStringList nomes;
    QHash<QString, int> contagem;
    for (const QString& l : arquivo) {
        const QString nome = l.mid(1, 4).trimmed();
        if (!contagem.contains(nome)) nomes << nome;
        ++contagem[nome];
    }
    QStringList b9 = {Linha({"9001", "0"})};
    for (const QString& n : nomes) b9 << Linha({"9900", n, QString::number(contagem[n])});
    b9 << Linha({"9900", "9900", QString::number(nomes.size() + 4)}) << Linha({"9900", "9001", "1"})
       << Linha({"9900", "9990", "1"}) << Linha({"9900", "9999", "1"});
    b9 << Linha({"9990", QString::number(nomes.size() + 7)});
    arquivo += b9;
    arquivo << Linha({"9999", QString::number(arquivo.size() + 1)});
}

}  // namespace

}  // namespace vendas_periodo

QString ArquivoContabilista() { return frmMain().PastaShare + QStringLiteral("WC616935.PEMU"); }

int VersaoLayoutVendasPeriodo(int32_t de, int32_t ate) {
    int v = 4;
    if (ate <= DataToDiaSerial(QStringLiteral("30/06/2012"))) v = 5;
    if (de >= DataToDiaSerial(QStringLiteral("01/07/2012"))) v = 6;
    if (de >= DataToDiaSerial(QStringLiteral("01/01/2014"))) v = 8;
    return v;
}

bool GereRegistrosVendasPeriodo(const OpcoesVendasPeriodo& opcoes, ResultadoVendasPeriodo& resultado) {
    using namespace vendas_periodo;
    resultado = {};
    Contabilista contador;
    // An accountant file that cannot be checked stops the file: a file without its 0100 is one the
    // authority's validator refuses.
    if (!carregueContabilista(contador, resultado.erro)) return false;
    const FalhaFonte cupons = ConfiraArquivosCupons(false);
    if (!cupons.ok) {
        resultado.erro = MensagemFonteLegal(cupons, NaoGerado);
        return false;
    }
    Estado e(opcoes);
    QStringList c;
    EstadoMain& m = frmMain();
    m.ProcessandoAbrir(QStringLiteral("Gerando bloco C (100), aguarde..."));
    bool ok = GereRegistrosC100(e, c);
    if (ok) {
        m.ProcessandoAbrir(QStringLiteral("Gerando bloco C (300), aguarde..."));
        ok = GereRegistrosC300(e, c);
    }
    if (ok) {
        m.ProcessandoAbrir(QStringLiteral("Gerando bloco C (400), aguarde..."));
        ok = GereRegistrosC400(e, c);
    }
    QStringList h, um, zero, d, eLinhas, g;
    if (ok && opcoes.inventario) {
        m.ProcessandoAbrir(QStringLiteral("Gerando bloco H, aguarde..."));
        ok = blocoH(e, h);
    }
    if (ok) {
        m.ProcessandoAbrir(QStringLiteral("Gerando bloco I, aguarde..."));
        ok = bloco1(e, um);
    }
    if (ok) {
        m.ProcessandoAbrir(QStringLiteral("Gerando bloco 0, aguarde..."));
        ok = bloco0(e, contador, zero);
    }
    m.ProcessandoFechar();
    if (!ok) {
        resultado.erro = e.erro;
        return false;
    }
    fecheBloco(QStringLiteral("C"), c);
    fecheBloco(QStringLiteral("D"), d);
    blocoE(e, c + d, eLinhas);
    fecheBloco(QStringLiteral("G"), g);
    if (!opcoes.inventario) fecheBloco(QStringLiteral("H"), h);
    resultado.linhas = zero + c + d + eLinhas + g + h + um;
    bloco9(resultado.linhas);
    return true;
}

bool GereArquivoVendasPeriodo(const OpcoesVendasPeriodo& opcoes, const QString& caminho, ResultadoVendasPeriodo& resultado) {
    if (!GereRegistrosVendasPeriodo(opcoes, resultado)) return false;
    switch (GraveLinhasAssinadasEAD(caminho, resultado.linhas)) {
    case FalhaArquivoAssinado::Nenhuma: return true;
    case FalhaArquivoAssinado::Gravacao:
        resultado.erro = QStringLiteral("Erro em disco ao gravar arquivo \"") + caminho + QStringLiteral("\". Operação cancelada!");
        return false;
    case FalhaArquivoAssinado::Assinatura:
        resultado.erro = QStringLiteral("ERRO AO GERAR ASSINATURA DIGITAL DO ARQUIVO GERADO!");
        return false;
    }
    return false;
}

bool GereArquivoVendasPeriodoMenuFiscal(const OpcoesVendasPeriodo& opcoes, const QString& numeroLaudo,
                                        ResultadoVendasPeriodo& resultado, QString* arquivo) {
    const QString caminho = frmMain().PastaTemp + numeroLaudo.trimmed() + ReturnDataAtual().remove(u'/') +
                            ReturnHoraAtual().remove(u':');
    QDir().mkpath(frmMain().PastaTemp);
    if (!GereArquivoVendasPeriodo(opcoes, caminho, resultado)) return false;
    if (arquivo) *arquivo = caminho;
    return true;
}
