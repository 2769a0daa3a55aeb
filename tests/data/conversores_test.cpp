// The converters of the record files: every file from every older size it may still have on a
// station up to its current layout, byte by byte against records built by hand from the rules of
// each layout; the copies each step keeps, the stamps, and what a failing disk leaves.
#include "data/records/conversores.h"
#include "data/records/versoes_arquivos.h"

#include "arquivos_falhos.h"
#include "conversao_fixture.h"

#include <QDir>

#include <functional>

namespace {

using Monte = std::function<QByteArray(const QByteArray& antigo, int k)>;

struct Caso {
    const char* estampa;
    int32_t de;
    int tamanhoAntigo;
    Monte esperado;
    // Bytes of the old records that must hold something meaningful (string lengths, numbers).
    std::function<void(QByteArray& antigo, int k)> prepare = nullptr;
};

// The customers' name (string[45] at 20) and, from the 416 layout on, the name field at 372.
void nomesDoCliente(QByteArray& a, int) {
    a[20] = 12;
    if (a.size() >= 416) a[372] = 15;
}
// The payment form's name (string[20] at 16).
void nomeDaForma(QByteArray& a, int) { a[16] = 8; }
// A product of type 1 with a scale-label barcode, one of type 2, one of type 1 again; the
// 16-bit number at 164 of the oldest layout.
void produto(QByteArray& a, int k) {
    const int16_t tipos[] = {1, 2, 1};
    const int64_t codigos[] = {2001230000000, 2001230000000, 7899876543210};
    ponha<int16_t>(a, 20, tipos[k]);
    ponha<int64_t>(a, 12, codigos[k] * 10000);
    if (a.size() == 188) ponha<int16_t>(a, 164, 5);
}
// The ICMS rate as a 16-bit whole number at 44 of the two oldest item layouts.
void aliquotaDoItem(QByteArray& a, int) { ponha<int16_t>(a, 44, 17); }

// Characters 5 to 7 of the barcode written with 14 digits (02001230000000, 07899876543210) for the
// products of type 1.
int32_t departamento(int k) { return k == 0 ? 123 : k == 2 ? 987 : 0; }

const Caso Casos[] = {
    // Coupon items, CUPOM_PRODUTOS.DAT
    {"CUPOM_PRODUTOS.BD", 0, 192,
     [](const QByteArray& a, int) {
         return Esperado(308).copie(a, 0, 43, 0).i64(48, 170000).copie(a, 46, 47, 56).copie(a, 48, 49, 58)
             .copie(a, 50, 95, 60).copie(a, 96, 156, 106).copie(a, 160, 191, 168).b;
     },
     aliquotaDoItem},
    {"CUPOM_PRODUTOS.BD", 208, 208,
     [](const QByteArray& a, int) {
         return Esperado(308).copie(a, 0, 43, 0).i64(48, 170000).copie(a, 46, 47, 56).copie(a, 48, 49, 58)
             .copie(a, 50, 95, 60).copie(a, 96, 156, 106).copie(a, 160, 191, 168).copie(a, 192, 207, 208).b;
     },
     aliquotaDoItem},
    {"CUPOM_PRODUTOS.BD", 216, 216,
     [](const QByteArray& a, int) { return Esperado(308).copie(a, 0, 199, 0).copie(a, 200, 215, 208).b; }},
    // Coupons
    {"CUPOM.BD", 280, 280, [](const QByteArray& a, int) { return Esperado(344).copie(a, 0, 279, 0).i32(280, -1).b; }},
    // Special-price groups
    {"GRUPOS_PRECOS.BD", 0, 36, [](const QByteArray& a, int) { return Esperado(44).copie(a, 0, 35, 0).b; }},
    {"GRUPOS_PRECOS.BD", 40, 40, [](const QByteArray& a, int) { return Esperado(44).copie(a, 0, 39, 0).b; }},
    // Shifts: the one step there is, from 340 to 344
    {"CAIXAS_TOTAL.BD", 0, 340, [](const QByteArray& a, int) { return Esperado(344).copie(a, 0, 339, 0).b; }},
    // Pump calibrations
    {"AFERICAO.BD", 0, 24, [](const QByteArray& a, int) { return Esperado(332).copie(a, 0, 23, 0).b; }},
    {"AFERICAO.BD", 56, 56, [](const QByteArray& a, int) { return Esperado(332).copie(a, 0, 55, 0).b; }},
    {"AFERICAO.BD", 72, 72,
     [](const QByteArray& a, int) { return Esperado(332).copie(a, 0, 71, 0).copie(a, 64, 67, 284).b; }},
    {"AFERICAO.BD", 280, 280,
     [](const QByteArray& a, int) { return Esperado(332).copie(a, 0, 279, 0).copie(a, 64, 67, 284).b; }},
    // Expenses
    {"DESPESAS_PDV.BD", 0, 84, [](const QByteArray& a, int) { return Esperado(88).copie(a, 0, 83, 0).i32(84, -1).b; }},
    // Customers
    {"CLIENTES.BD", 0, 360,
     [](const QByteArray& a, int) { return Esperado(484).copie(a, 0, 359, 0).texto(a, 20, 45, 372, 40).b; },
     nomesDoCliente},
    {"CLIENTES.BD", 364, 364,
     [](const QByteArray& a, int) { return Esperado(484).copie(a, 0, 363, 0).texto(a, 20, 45, 372, 40).b; },
     nomesDoCliente},
    {"CLIENTES.BD", 372, 372,
     [](const QByteArray& a, int) { return Esperado(484).copie(a, 0, 371, 0).texto(a, 20, 45, 372, 40).b; },
     nomesDoCliente},
    {"CLIENTES.BD", 416, 416,
     [](const QByteArray& a, int) { return Esperado(484).copie(a, 0, 371, 0).texto(a, 372, 40, 372, 60).b; },
     nomesDoCliente},
    {"CLIENTES.BD", 424, 424,
     [](const QByteArray& a, int) {
         return Esperado(484).copie(a, 0, 371, 0).texto(a, 372, 40, 372, 60).copie(a, 413, 423, 433).b;
     },
     nomesDoCliente},
    {"CLIENTES.BD", 428, 428,
     [](const QByteArray& a, int) {
         return Esperado(484).copie(a, 0, 371, 0).texto(a, 372, 40, 372, 60).copie(a, 413, 425, 433).b;
     },
     nomesDoCliente},
    {"CLIENTES.BD", 464, 464,
     [](const QByteArray& a, int) {
         return Esperado(484).copie(a, 0, 371, 0).texto(a, 372, 40, 372, 60).copie(a, 413, 463, 433).b;
     },
     nomesDoCliente},
    // Products
    {"PRODUTOS.BD", 0, 188,
     [](const QByteArray& a, int k) {
         return Esperado(268).copie(a, 0, 21, 0).copie(a, 22, 131, 24).copie(a, 132, 187, 136)
             .i64(192, 50000).i32(232, departamento(k)).b;
     },
     produto},
    {"PRODUTOS.BD", 196, 196,
     [](const QByteArray& a, int k) {
         return Esperado(268).copie(a, 0, 21, 0).copie(a, 22, 131, 24).copie(a, 132, 195, 136)
             .i32(232, departamento(k)).b;
     },
     produto},
    {"PRODUTOS.BD", 212, 212,
     [](const QByteArray& a, int k) {
         return Esperado(268).copie(a, 0, 21, 0).copie(a, 22, 131, 24).copie(a, 132, 211, 136)
             .i32(232, departamento(k)).b;
     },
     produto},
    {"PRODUTOS.BD", 220, 220,
     [](const QByteArray& a, int k) {
         return Esperado(268).copie(a, 0, 21, 0).copie(a, 22, 131, 24).copie(a, 132, 219, 136)
             .i32(232, departamento(k)).b;
     },
     produto},
    {"PRODUTOS.BD", 224, 224,
     [](const QByteArray& a, int k) {
         return Esperado(268).copie(a, 0, 21, 0).copie(a, 22, 131, 24).copie(a, 132, 220, 136)
             .i32(232, departamento(k)).b;
     },
     produto},
    {"PRODUTOS.BD", 228, 228,
     [](const QByteArray& a, int k) { return Esperado(268).copie(a, 0, 224, 0).i32(232, departamento(k)).b; },
     produto},
    // Cheques taken at the station
    {"P6169001.BD", 0, 288,
     [](const QByteArray& a, int) { return Esperado(340).copie(a, 0, 43, 0).copie(a, 44, 287, 52).b; }},
    {"P6169001.BD", 332, 332,
     [](const QByteArray& a, int) { return Esperado(340).copie(a, 0, 43, 0).copie(a, 44, 328, 52).b; }},
    // Z records and their tax-rate totals
    {"REDUCAOZ.BD", 0, 100,
     [](const QByteArray& a, int) {
         return Esperado(152).copie(a, 0, 99, 0).copie(a, 48, 51, 100).copie(a, 12, 15, 104).i32(108, 86340).b;
     }},
    {"REDUCAOZ.BD", 112, 112, [](const QByteArray& a, int) { return Esperado(152).copie(a, 0, 111, 0).b; }},
    {"REDUCAOZ_ALIQUOTAS.BD", 0, 20, [](const QByteArray& a, int) { return Esperado(88).copie(a, 0, 19, 0).b; }},
    // Non-fiscal documents, tanks, cash withdrawals
    {"W6169153.BD", 0, 76,
     [](const QByteArray& a, int) { return Esperado(104).copie(a, 0, 39, 0).copie(a, 44, 75, 44).b; }},
    {"W6169002.BD", 0, 100, [](const QByteArray& a, int) { return Esperado(140).copie(a, 0, 99, 0).b; }},
    {"W6169033.BD", 0, 140, [](const QByteArray& a, int) { return Esperado(184).copie(a, 0, 139, 0).b; }},
    // Payment forms: whatever its older layouts held at 37, the long name is the name at 16
    {"FORMASPG.BD", 0, 44,
     [](const QByteArray& a, int) {
         return Esperado(148).copie(a, 0, 36, 0).texto(a, 16, 20, 37, 30).copie(a, 38, 39, 68)
             .copie(a, 40, 43, 76).i32(92, 10000).b;
     },
     nomeDaForma},
    {"FORMASPG.BD", 48, 48,
     [](const QByteArray& a, int) {
         return Esperado(148).copie(a, 0, 36, 0).texto(a, 16, 20, 37, 30).copie(a, 38, 39, 68)
             .copie(a, 40, 43, 76).copie(a, 44, 47, 84).i32(92, 10000).b;
     },
     nomeDaForma},
    {"FORMASPG.BD", 52, 52,
     [](const QByteArray& a, int) {
         return Esperado(148).copie(a, 0, 36, 0).texto(a, 16, 20, 37, 30).copie(a, 38, 39, 68)
             .copie(a, 40, 43, 76).copie(a, 44, 45, 80).copie(a, 48, 51, 84).i32(92, 10000).b;
     },
     nomeDaForma},
    {"FORMASPG.BD", 88, 88,
     [](const QByteArray& a, int) {
         return Esperado(148).copie(a, 0, 36, 0).texto(a, 16, 20, 37, 30).copie(a, 68, 87, 68).i32(92, 10000).b;
     },
     nomeDaForma},
    {"FORMASPG.BD", 92, 92,
     [](const QByteArray& a, int) {
         return Esperado(148).copie(a, 0, 36, 0).texto(a, 16, 20, 37, 30).copie(a, 68, 88, 68).i32(92, 10000).b;
     },
     nomeDaForma},
    {"FORMASPG.BD", 100, 100,
     [](const QByteArray& a, int) {
         return Esperado(148).copie(a, 0, 36, 0).texto(a, 16, 20, 37, 30).copie(a, 68, 99, 68).b;
     },
     nomeDaForma},
    {"FORMASPG.BD", 132, 132,
     [](const QByteArray& a, int) {
         return Esperado(148).copie(a, 0, 36, 0).texto(a, 16, 20, 37, 30).copie(a, 68, 130, 68).b;
     },
     nomeDaForma},
    // Employees and their access profiles
    {"FUNCIONARIOS.BD", 0, 76, [](const QByteArray& a, int) { return Esperado(96).copie(a, 0, 74, 0).b; }},
    {"W6169122.BD", 0, 48, [](const QByteArray& a, int) { return Esperado(56).copie(a, 0, 47, 0).b; }},
    // Nozzles and fuels
    {"BICOS.BD", 0, 96, [](const QByteArray& a, int) { return Esperado(176).copie(a, 0, 95, 0).b; }},
    {"BICOS.BD", 128, 128, [](const QByteArray& a, int) { return Esperado(176).copie(a, 0, 127, 0).b; }},
    {"BICOS.BD", 136, 136, [](const QByteArray& a, int) { return Esperado(176).copie(a, 0, 133, 0).b; }},
    {"W6169001.BD", 0, 140, [](const QByteArray& a, int) { return Esperado(212).copie(a, 0, 139, 0).b; }},
    {"W6169001.BD", 184, 184, [](const QByteArray& a, int) { return Esperado(212).copie(a, 0, 183, 0).b; }},
};

// The stamps a file passes through from one of its older stamps: each leaves its copy.
QList<int32_t> estampasDoCaminho(const ArquivoConvertivel& a, int32_t de) {
    QList<int32_t> estampas;
    for (const PassoConversao* p = a.passo(de); p; p = a.passo(p->tamanhoNovo)) estampas << p->de;
    return estampas;
}

int32_t estampaFinal(const ArquivoConvertivel& a, int32_t de) {
    int32_t s = de;
    for (const PassoConversao* p = a.passo(s); p; p = a.passo(s)) s = p->tamanhoNovo;
    return s;
}

}  // namespace

TEST_F(ConversaoArquivosTest, EveryOlderSizeConvertsByteForByteToTheCurrentLayout) {
    for (const Caso& c : Casos) {
        const ArquivoConvertivel* a = ArquivoConvertivelPorEstampa(c.estampa);
        ASSERT_TRUE(a) << c.estampa;
        SCOPED_TRACE(std::string(c.estampa) + " from " + std::to_string(c.de));
        QByteArray antes, esperado;
        for (int k = 0; k < 3; ++k) {
            QByteArray r = registroPadrao(c.tamanhoAntigo, k);
            if (c.prepare) c.prepare(r, k);
            antes += r;
            esperado += c.esperado(r, k);
        }
        escreva(a->dat(), antes);
        GraveEstampa(a->arquivoEstampa(), c.de);

        ASSERT_TRUE(ConvertaArquivos({[](const QString&) {}, [](int) {}}));
        const int32_t fim = estampaFinal(*a, c.de);
        EXPECT_EQ(fim, a->estampa == "CAIXAS_TOTAL.BD" ? 344 : a->tamanhoAtual);
        EXPECT_EQ(leia(a->dat()), esperado);
        EXPECT_EQ(LeiaEstampa(a->arquivoEstampa()), fim);
        // Each step kept the file it converted, under the stamp it had.
        int tamanho = c.tamanhoAntigo;
        for (int32_t s : estampasDoCaminho(*a, c.de)) {
            EXPECT_EQ(leia(a->copia(s)).size(), 3 * tamanho) << "copy .v" << s;
            tamanho = a->passo(s)->tamanhoNovo;
        }
        EXPECT_EQ(leia(a->copia(c.de)), antes);
        EXPECT_FALSE(existe(a->novo()));
        EXPECT_FALSE(existe(a->marca()));
        const QString pasta = pastaDe(a->pasta);
        for (const QString& f : QDir(pasta).entryList({a->nome + ".*", a->estampa}, QDir::Files))
            QFile::remove(pasta + f);
        GraveEstampa(a->arquivoEstampa(), fim);  // the next case finds this file current
    }
}

TEST_F(ConversaoArquivosTest, TheTextShownNamesTheAreaAndTheSizes) {
    const struct {
        const char* estampa;
        int32_t de;
        const char* texto;
    } casos[] = {
        {"CUPOM_PRODUTOS.BD", 0, "Atualizando base de dados de CUPOM_PRODUTOS (0 -> 208)..."},
        {"CLIENTES.BD", 372, "Atualizando base de dados de clientes (372 -> 416)..."},
        {"REDUCAOZ_ALIQUOTAS.BD", 0, "Atualizando base de dados de aliquotas da redução Z (0 -> 88)..."},
        {"W6169153.BD", 0, "Atualizando base de dados de documentos não fiscais (0 -> 104)..."},
        {"AFERICAO.BD", 280, "Atualizando base de dados de AFERIÇÃO (280 -> 332)..."},
        {"CAIXAS_TOTAL.BD", 0, "Atualizando base de dados de CaixasTotal (0 -> 344)..."},
        {"W6169122.BD", 0, "Atualizando base de dados de FUNCIONARIOS_DADOSADICIONAIS (0 -> 56)..."},
        {"W6169001.BD", 184, "Atualizando base de dados de Combustiveis (184 -> 212)..."},
    };
    for (const auto& c : casos) {
        const ArquivoConvertivel* a = ArquivoConvertivelPorEstampa(c.estampa);
        ASSERT_TRUE(a);
        EXPECT_EQ(a->texto(*a->passo(c.de)), QString::fromUtf8(c.texto));
    }
}

TEST_F(ConversaoArquivosTest, AMissingFileOnlyHasItsStampRaisedStepByStep) {
    const ArquivoConvertivel& clientes = *ArquivoConvertivelPorEstampa("CLIENTES.BD");
    GraveEstampa(clientes.arquivoEstampa(), 0);
    QStringList textos;
    ASSERT_TRUE(ConvertaArquivos({[&](const QString& t) {
                                      if (t.contains("clientes")) textos << t;
                                  },
                                  [](int) {}}));
    EXPECT_EQ(LeiaEstampa(clientes.arquivoEstampa()), 484);
    EXPECT_EQ(textos.size(), 7);
    EXPECT_FALSE(existe(clientes.dat()));
    EXPECT_TRUE(QDir(pastaDe(PastaArquivo::Dados)).entryList({"CLIENTES.v*"}).isEmpty());
}

TEST_F(ConversaoArquivosTest, AnEmptyFileConvertsToAnEmptyFile) {
    const ArquivoConvertivel& bicos = *ArquivoConvertivelPorEstampa("BICOS.BD");
    escreva(bicos.dat(), {});
    GraveEstampa(bicos.arquivoEstampa(), 128);
    ASSERT_TRUE(ConvertaArquivos({[](const QString&) {}, [](int) {}}));
    EXPECT_TRUE(existe(bicos.dat()));
    EXPECT_EQ(leia(bicos.dat()), QByteArray());
    EXPECT_EQ(LeiaEstampa(bicos.arquivoEstampa()), 176);
}

TEST_F(ConversaoArquivosTest, TheShiftFileStopsAtTheLastSizeItHasAConverterFor) {
    const ArquivoConvertivel& caixas = *ArquivoConvertivelPorEstampa("CAIXAS_TOTAL.BD");
    escreva(caixas.dat(), registroPadrao(340, 0));
    ASSERT_TRUE(ConvertaArquivos({[](const QString&) {}, [](int) {}}));
    EXPECT_EQ(leia(caixas.dat()).size(), 344);
    EXPECT_EQ(LeiaEstampa(caixas.arquivoEstampa()), 344);
    // Later runs leave it there: no converter leads from 344 to 600.
    ASSERT_TRUE(ConvertaArquivos({[](const QString&) {}, [](int) {}}));
    EXPECT_EQ(LeiaEstampa(caixas.arquivoEstampa()), 344);
    EXPECT_EQ(leia(caixas.dat()).size(), 344);
}

TEST_F(ConversaoArquivosTest, AFailingDiskStopsTheStepWithItsMessageAndKeepsTheOldFile) {
    const ArquivoConvertivel& itens = *ArquivoConvertivelPorEstampa("CUPOM_PRODUTOS.BD");
    QByteArray antes;
    for (int k = 0; k < 3; ++k) antes += registroPadrao(208, k);
    const struct {
        const char* caso;
        int passo;  // open, size, create NEW, seek, read, seek, write...
        const char* mensagem;
    } casos[] = {
        {"the old file cannot be opened", 1, "Erro de leitura em disco no arquivo \"CUPOM_PRODUTOS.DAT\"! Processo interrompido!"},
        {"the new file cannot be created", 3, "Erro em disco ao criar arquivo temporário para atualização de dados!"},
        {"a record cannot be read", 5, "Erro de leitura em disco no arquivo \"CUPOM_PRODUTOS.DAT\"! Processo interrompido!"},
        {"a record cannot be written", 7, "Erro de gravação em disco no arquivo \"CUPOM_PRODUTOS.DAT\"! Processo interrompido!"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        escreva(itens.dat(), antes);
        GraveEstampa(itens.arquivoEstampa(), 208);
        const qsizetype antesDoPasso = operador_.pedidos().size();
        operador_.responda(mrOk);
        {
            AcessoArquivosFalhos acesso;
            acesso.falharNoPasso = c.passo;
            EXPECT_FALSE(ConvertaArquivos({[](const QString&) {}, [](int) {}}));
        }
        ASSERT_EQ(operador_.pedidos().size(), antesDoPasso + 1);
        EXPECT_EQ(operador_.pedidos().last().texto, QString::fromUtf8(c.mensagem));
        EXPECT_EQ(operador_.pedidos().last().tipo, TipoPedido::Erro);
        EXPECT_EQ(leia(itens.dat()), antes);
        EXPECT_EQ(LeiaEstampa(itens.arquivoEstampa()), 208);
        EXPECT_FALSE(existe(itens.copia(208)));
    }
    // The next run converts from the stamp the file kept.
    ASSERT_TRUE(ConvertaArquivos({[](const QString&) {}, [](int) {}}));
    EXPECT_EQ(leia(itens.dat()).size(), 3 * 308);
    EXPECT_FALSE(existe(itens.novo()));
}

TEST_F(ConversaoArquivosTest, ANozzleFileThatCannotBeReadWholeIsNotConverted) {
    ASSERT_TRUE(ConvertaArquivos({[](const QString&) {}, [](int) {}}));  // every other file current
    const ArquivoConvertivel& bicos = *ArquivoConvertivelPorEstampa("BICOS.BD");
    QByteArray antes;
    for (int k = 0; k < 3; ++k) antes += registroPadrao(128, k);
    escreva(bicos.dat(), antes);
    GraveEstampa(bicos.arquivoEstampa(), 128);
    operador_.responda(mrOk);
    QStringList textos;
    {
        AcessoArquivosFalhos acesso;
        acesso.falharNoPasso = 5;  // open, size, then the integrity read: seek 0, read 0, seek 1, read 1
        EXPECT_FALSE(ConvertaArquivos({[&](const QString& t) { textos << t; }, [](int) {}}));
    }
    EXPECT_EQ(textos.value(0), "Atualizando base de dados de Bicos (128 -> 136)...");
    EXPECT_EQ(textos.value(1), "Verificando integridade do arquivo, aguarde (128 -> 136)...");
    ASSERT_EQ(operador_.pedidos().size(), 1);
    EXPECT_EQ(operador_.pedidos()[0].titulo, "(ERRO.1)");
    EXPECT_EQ(operador_.pedidos()[0].texto, "Erro de leitura em disco no arquivo BICOS.DAT!");
    EXPECT_EQ(leia(bicos.dat()), antes);
    EXPECT_EQ(LeiaEstampa(bicos.arquivoEstampa()), 128);
}

TEST_F(ConversaoArquivosTest, AFileWithATornLastRecordIsNotConverted) {
    const ArquivoConvertivel& tanques = *ArquivoConvertivelPorEstampa("W6169002.BD");
    const QByteArray antes = registroPadrao(100, 0) + registroPadrao(100, 1).left(60);
    escreva(tanques.dat(), antes);
    GraveEstampa(tanques.arquivoEstampa(), 0);
    operador_.responda(mrOk);
    EXPECT_FALSE(ConvertaArquivos({[](const QString&) {}, [](int) {}}));
    EXPECT_EQ(operador_.pedidos().value(0).texto,
              QString::fromUtf8("Erro de leitura em disco no arquivo \"W6169002.DAT\"! Processo interrompido!"));
    EXPECT_EQ(leia(tanques.dat()), antes);
    EXPECT_EQ(LeiaEstampa(tanques.arquivoEstampa()), 0);
}
